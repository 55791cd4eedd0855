#include "tools/comparerun.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "eval/counterexample.h"
#include "eval/sentence.h"
#include "logic/symbols.h"
#include "sentences/registries.h"
#include "sentences/sentencelist.h"
#include "sentences/verifymessages.h"
#include "tools/checkmessages.h"
#include "tools/checkrun.h"
#include "tools/comparereport.h"
#include "tools/jobs.h"
#include "tools/optionrows.h"
#include "tools/outputtext.h"
#include "tools/proof.h"
#include "tools/studentnames.h"
#include "world/world.h"
#include "world/worldfile.h"

namespace {

// The most random worlds a pair may ask for: some hours of work, and no overflow of a long.
constexpr long kCompareMaxWorlds = 1000000000;
constexpr int kCompareMaxJobs = 256;

// The compare mode's options; the defaults are CompareOptions' own.
constexpr OptionRow<CompareOptions> kCompareOptionRows[] = {
    {"--out", OptionText, "DIR", "the folder the counterexample worlds are written to",
     &CompareOptions::outDir, 0, 0},
    {"--worlds", OptionNumber, "N", "random worlds tried per pair", &CompareOptions::worlds, 0,
     kCompareMaxWorlds},
    {"--seed", OptionNumber, "S", "where the random worlds' generator starts",
     &CompareOptions::seed, 0, UINT64_MAX},
    {"--jobs", OptionNumber, "N", "threads sharing the searches and the saves",
     &CompareOptions::jobs, 1, kCompareMaxJobs},
    {"--proof-budget", OptionNumber, "N", "the solver's resource units for each way round",
     &CompareOptions::proofBudget, 1, kProofMaxBudget},
    {"--no-proof", OptionFlag, nullptr, "the search alone, without the solver",
     &CompareOptions::noProof, 0, 0},
    {"--json", OptionFlag, nullptr, "one JSON object per pair", &CompareOptions::json, 0, 0},
    {"--report", OptionText, "DIR",
     "a class report in DIR: index.html, results.csv and the worlds", &CompareOptions::reportDir,
     0, 0},
    {"--by-name", OptionFlag, nullptr, "the report's students by name instead of as given",
     &CompareOptions::byName, 0, 0},
};

// How one sentence of a pair stands before any world: usable, or the checker's report.
struct SentenceReport {
    bool usable;  // a well-formed sentence
    int mark;
    std::string stored;  // as read, in the stored alphabet
    std::string text;    // UTF-8
    std::string message;
    std::string reason;  // why it is not a sentence, or empty
};

// "empty sentence", "not well formed", "free variables x, y": what a verification code
// that stops a sentence from being compared says of it.
std::string ReasonOf(int code, const char* letters)
{
    switch (code) {
    case VerifyEmptySentence: return "empty sentence";
    case VerifyNotFormula: return "not well formed";
    case VerifyFreeVariables: {
        char list[kLetterListSize];
        LetterList(letters, list);
        return std::string(letters[1] ? "free variables " : "free variable ") + list;
    }
    default: return "";
    }
}

SentenceReport SentenceReportMake(Sentence* sentence)
{
    SentenceReset(sentence);  // a known answer would not list the free variables again
    SentenceSetClaims(sentence, kStatusAllYes);
    int code = VerifyNothingToReport;
    char letters[kLetterBufferSize];
    SentenceVerify(sentence, nullptr, &code, letters);
    StatusWord answers = SentenceAnswers(sentence);
    SentenceReport report;
    report.usable = StatusGet(answers, StatusWff) == TruthYes &&
                    StatusGet(answers, StatusSentence) == TruthYes;
    report.mark = SentenceMark(sentence);
    report.stored = SentenceText(sentence) ? SentenceText(sentence) : "";
    report.text = Latin1ToUtf8(report.stored);
    report.message = Latin1ToUtf8(VerifyMessage(code, letters));
    if (!report.usable)
        report.reason = ReasonOf(code, letters);
    return report;
}

// The world of sentence number of a student: <out>/<student's name>/<base name>-<number>.wld.
std::string WorldFileFor(const std::string& studentPath, int number)
{
    return StudentBaseName(studentPath) + "-" + std::to_string(number) + ".wld";
}

std::string FolderOf(const std::string& dir)
{
    return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// One pair's outcome, as printed.
struct PairResult {
    int number;
    const char* verdict;  // "same", "differs", "not-sentence", "missing", "extra"
    SentenceReport key;
    SentenceReport student;
    bool hasKey;
    bool hasStudent;
    const Counterexample* found;  // null unless compared
    bool proved;                  // compared: same in every legal world, or a world found
    std::string reason;           // compared and "same": why that is not proved
    int save;                     // its world's index among the saves, or -1
    std::string path;             // the world written, or empty
    const char* saveFailure;      // the message pattern of a world not written, or null
    std::string savePath;         // where it was to be written
    std::string link;             // the world written, from the output folder
};

const char* TruthLetter(TruthStatus truth)
{
    return truth == TruthYes ? "T" : truth == TruthNo ? "F" : "?";
}

std::string JsonText(bool present, const std::string& text)
{
    return present ? JsonString(text) : std::string("null");
}

const char* JsonTruth(TruthStatus truth)
{
    return truth == TruthYes ? "true" : truth == TruthNo ? "false" : "null";
}

void PrintPairJson(const std::string& studentPath, const std::string& name, const PairResult& r,
                   FILE* out)
{
    std::fprintf(out,
                 "{\"file\": %s, \"name\": %s, \"n\": %d, \"key\": %s, \"student\": %s, "
                 "\"verdict\": \"%s\"",
                 JsonString(FileNameText(studentPath)).c_str(),
                 JsonString(FileNameText(name)).c_str(), r.number,
                 JsonText(r.hasKey, r.key.text).c_str(),
                 JsonText(r.hasStudent, r.student.text).c_str(), r.verdict);
    if (!std::strcmp(r.verdict, "not-sentence"))
        std::fprintf(out,
                     ", \"key_mark\": %s, \"key_message\": %s, \"student_mark\": %s, "
                     "\"student_message\": %s, \"key_reason\": %s, \"student_reason\": %s, "
                     "\"caption\": %s",
                     JsonString(MarkText(r.key.usable ? 0 : r.key.mark)).c_str(),
                     JsonString(r.key.message).c_str(),
                     JsonString(MarkText(r.student.usable ? 0 : r.student.mark)).c_str(),
                     JsonString(r.student.message).c_str(),
                     JsonText(!r.key.usable, r.key.reason).c_str(),
                     JsonText(!r.student.usable, r.student.reason).c_str(),
                     JsonString(VerifyCaption(r.number - 1)).c_str());
    if (r.found)
        std::fprintf(out, ", \"worlds\": %ld, \"proved\": %s%s%s", r.found->worldsTried,
                     r.proved ? "true" : "false", r.proved ? "" : ", \"reason\": ",
                     r.proved ? "" : JsonString(r.reason).c_str());
    if (r.found && r.found->verdict == CounterexampleFound)
        std::fprintf(
            out, ", \"path\": %s, \"blocks\": %d, \"key_true\": %s, \"student_true\": %s%s%s",
            r.path.empty() ? "null" : JsonString(FileNameText(r.path)).c_str(),
            int(WorldBlockCount(r.found->world)), JsonTruth(r.found->keyTruth),
            JsonTruth(r.found->otherTruth), r.saveFailure ? ", \"error\": " : "",
            r.saveFailure ? RefusalText(r.saveFailure, r.savePath.c_str(), true).c_str() : "");
    std::fputs("}\n", out);
}

// "     Sentence #4: Formula is not a sentence." under the line it explains.
void PrintMessage(const std::string& message, int number, FILE* out)
{
    if (message.empty())
        return;
    std::fprintf(out, "     %s: ", VerifyCaption(number - 1).c_str());
    PrintIndented(PlainText(message), out);
    std::fputc('\n', out);
}

// " 4 * student, free variable x: Cube(x)", the text's further lines indented, then its
// message.
void PrintReportPlain(const char* which, const SentenceReport& report, int number, FILE* out)
{
    const char* mark = *MarkText(report.mark) ? MarkText(report.mark) : " ";
    std::fprintf(out, "%2d %s %s, %s:", number, mark, which, report.reason.c_str());
    if (!report.text.empty()) {
        std::fputc(' ', out);
        PrintIndented(PlainText(report.text), out);
    }
    std::fputc('\n', out);
    PrintMessage(report.message, number, out);
}

void PrintTextPlain(const char* label, const std::string& text, FILE* out)
{
    std::fprintf(out, "     %s ", label);
    PrintIndented(PlainText(text), out);
    std::fputc('\n', out);
}

void PrintPairPlain(const PairResult& r, FILE* out)
{
    const char* verdict = r.verdict;
    if (!std::strcmp(verdict, "missing")) {
        std::fprintf(out, "%2d missing: the student's list has no sentence %d\n", r.number,
                     r.number);
    } else if (!std::strcmp(verdict, "extra")) {
        std::fprintf(out, "%2d extra: the key has no sentence %d\n", r.number, r.number);
    } else if (!std::strcmp(verdict, "not-sentence")) {
        if (!r.key.usable)
            PrintReportPlain("key", r.key, r.number, out);
        if (!r.student.usable)
            PrintReportPlain("student", r.student, r.number, out);
    } else if (r.found->verdict == CounterexampleNoneFound && r.proved) {
        std::fprintf(out, "%2d same in every legal world\n", r.number);
    } else if (r.found->verdict == CounterexampleNoneFound) {
        std::fprintf(out, "%2d same in %ld worlds (not proved: %s)\n", r.number,
                     r.found->worldsTried, r.reason.c_str());
    } else {
        int blocks = WorldBlockCount(r.found->world);
        std::fprintf(out, "%2d differs: key %s, student %s in %s (%d block%s)\n", r.number,
                     TruthLetter(r.found->keyTruth), TruthLetter(r.found->otherTruth),
                     r.path.empty() ? "a world not written" : FileNameText(r.path).c_str(), blocks,
                     blocks == 1 ? "" : "s");
        PrintTextPlain("key:    ", r.key.text, out);
        PrintTextPlain("student:", r.student.text, out);
    }
}

int Refuse(const char* which, const std::string& path, const char* message, bool json, FILE* out,
           FILE* err)
{
    if (json)
        std::fprintf(out, "{\"error\": \"%s\", \"file\": %s, \"message\": %s}\n", which,
                     JsonString(FileNameText(path)).c_str(),
                     RefusalText(message, path.c_str(), true).c_str());
    else if (std::strstr(message, "%s"))
        std::fprintf(err, "vornix-check: %s\n", RefusalText(message, path.c_str(), false).c_str());
    else  // with many files, say which one the reader refused
        std::fprintf(err, "vornix-check: %s: %s\n", FileNameText(path).c_str(),
                     RefusalText(message, path.c_str(), false).c_str());
    return CheckExitRefused;
}

// What the search and the solver found for a pair of texts.
struct PairFinding {
    Counterexample* found;
    bool proved;         // same in every legal world, or a world found
    std::string reason;  // why "same" is not proved
};

// Findings by the two texts: they depend only on the texts and on the options, so a pair of
// texts that many students wrote is searched once.
using TextPair = std::pair<std::string, std::string>;
using SearchCache = std::map<TextPair, PairFinding>;

TextPair PairTexts(const Sentence* key, const Sentence* student)
{
    return {SentenceText(key), SentenceText(student)};
}

// A counterexample world to write, and how that went.
struct PendingSave {
    const World* world;
    std::string path;
    WorldSaveResult result;
};

// The saves wait for the disk (each file is flushed to it), so the jobs share them too.
void SavesRun(std::vector<PendingSave>* saves, int jobs)
{
    JobsRun(saves->size(), jobs, [saves](size_t i, EvalContext*) {
        PendingSave& save = (*saves)[i];
        save.result = WorldSaveToPath(save.world, save.path.c_str());
    });
}

// The reports of one student's list against the key's; each counterexample world goes on
// the list of saves.
std::vector<PairResult> StudentPairs(SentenceList* key, SentenceList* student,
                                     const std::string& studentPath, const std::string& name,
                                     const CompareOptions& options, const SearchCache* cache,
                                     std::vector<PendingSave>* saves)
{
    int keyCount = SentenceListCount(key);
    int studentCount = SentenceListCount(student);
    int count = keyCount > studentCount ? keyCount : studentCount;
    std::vector<PairResult> pairs;
    for (int i = 0; i < count; i++) {
        PairResult r = {};
        r.number = i + 1;
        r.hasKey = i < keyCount;
        r.hasStudent = i < studentCount;
        r.save = -1;
        Sentence* keySentence = SentenceListGet(key, i);
        Sentence* studentSentence = SentenceListGet(student, i);
        if (r.hasKey)
            r.key = SentenceReportMake(keySentence);
        if (r.hasStudent)
            r.student = SentenceReportMake(studentSentence);
        if (!r.hasStudent) {
            r.verdict = "missing";
        } else if (!r.hasKey) {
            r.verdict = "extra";
        } else if (!r.key.usable || !r.student.usable) {
            r.verdict = "not-sentence";
        } else {
            const PairFinding& finding = cache->at(PairTexts(keySentence, studentSentence));
            r.found = finding.found;
            r.proved = finding.proved;
            r.reason = finding.reason;
            r.verdict = r.found->verdict == CounterexampleFound ? "differs" : "same";
            if (r.found->verdict == CounterexampleFound) {
                r.save = int(saves->size());
                r.link = name + "/" + WorldFileFor(studentPath, r.number);
                saves->push_back(
                    {r.found->world, FolderOf(options.outDir) + r.link, WorldSaveResult::Ok});
            }
        }
        pairs.push_back(std::move(r));
    }
    return pairs;
}

// Prints one student's reports; false when one of its worlds could not be written.
bool StudentPrint(std::vector<PairResult>* pairs, const std::string& studentPath,
                  const std::string& name, const std::vector<PendingSave>& saves,
                  const CompareOptions& options, FILE* out, FILE* err)
{
    bool written = true;
    if (!options.json)
        std::fprintf(out, "%s\n", FileNameText(studentPath).c_str());
    for (PairResult& r : *pairs) {
        if (r.save >= 0) {
            const PendingSave& save = saves[size_t(r.save)];
            r.savePath = save.path;
            if (save.result == WorldSaveResult::Ok)
                r.path = save.path;
            else
                r.saveFailure = save.result == WorldSaveResult::CannotCreate
                                    ? kWorldFileMessages.saveFailed
                                    : kCheckMessages.writeFailed;
            written &= save.result == WorldSaveResult::Ok;
            if (r.saveFailure && !options.json)
                std::fprintf(err, "vornix-check: %s\n",
                             RefusalText(r.saveFailure, save.path.c_str(), false).c_str());
        }
        if (options.json)
            PrintPairJson(studentPath, name, r, out);
        else
            PrintPairPlain(r, out);
    }
    return written;
}

// A search still to run, and where its result goes.
struct PendingSearch {
    const char* key;  // the two texts, owned by the lists
    const char* student;
    PairFinding* result;
};

// Every pair of well-formed sentences whose texts no earlier pair had, in the students'
// order, each with its place in the cache.
std::vector<PendingSearch>
SearchesCollect(SentenceList* key, const std::vector<SentenceList*>& students, SearchCache* cache)
{
    std::vector<PendingSearch> pending;
    for (SentenceList* student : students) {
        if (!student)
            continue;
        int count = SentenceListCount(key) < SentenceListCount(student)
                        ? SentenceListCount(key)
                        : SentenceListCount(student);
        for (int i = 0; i < count; i++) {
            Sentence* keySentence = SentenceListGet(key, i);
            Sentence* studentSentence = SentenceListGet(student, i);
            if (!SentenceReportMake(keySentence).usable ||
                !SentenceReportMake(studentSentence).usable)
                continue;
            auto [place, added] =
                cache->emplace(PairTexts(keySentence, studentSentence), PairFinding{});
            if (added)
                pending.push_back(
                    {SentenceText(keySentence), SentenceText(studentSentence), &place->second});
        }
    }
    return pending;
}

// The search first, which finds almost every difference at once and shrinks it; when it finds
// none, the solver. A world of the solver's that the evaluator does not see tell the two
// apart would be a fault in the solver's encoding: that ends the program.
PairFinding PairFind(EvalContext* context, Sentence* key, Sentence* student,
                     const CompareOptions& options)
{
    PairFinding finding = {
        CounterexampleSearch(context, key, student, options.worlds, options.seed), true, ""};
    if (finding.found->verdict == CounterexampleFound)
        return finding;
    if (options.noProof) {
        finding.proved = false;
        finding.reason = "--no-proof";
        return finding;
    }
    ProofResult proof = ProofDecide(key, student, options.proofBudget);
    if (proof.verdict == ProofNotProved) {
        finding.proved = false;
        finding.reason = proof.reason;
    } else if (proof.verdict == ProofDiffers) {
        long tried = finding.found->worldsTried;
        CounterexampleDestroy(finding.found);
        finding.found = CounterexampleFromWorld(context, key, student, proof.world, tried);
        WorldDestroy(proof.world);
        if (!finding.found) {
            std::fprintf(stderr,
                         "vornix-check: the solver's world does not tell apart\n  %s\n  %s\n",
                         SentenceText(key), SentenceText(student));
            std::abort();
        }
    }
    return finding;
}

// Each search parses its two texts afresh in its own context: sentences of the lists are
// shared by many pairs, and an evaluation leaves answers and witnesses in them. Which thread
// ran a search changes nothing in its result, so the output is the same for any number of
// jobs.
void SearchesRun(const std::vector<PendingSearch>& pending, const CompareOptions& options)
{
    JobsRun(pending.size(), options.jobs, [&pending, &options](size_t i, EvalContext* context) {
        Sentence* key = SentenceCreate();
        Sentence* student = SentenceCreate();
        SentenceSetText(key, pending[i].key);
        SentenceSetText(student, pending[i].student);
        *pending[i].result = PairFind(context, key, student, options);
        SentenceDestroy(key);
        SentenceDestroy(student);
    });
}

// The folder of every world to be written, and the folders above it.
void FoldersMake(const std::vector<PendingSave>& saves)
{
    std::error_code ignored;  // a folder that cannot be made fails its saves, which tell it
    for (const PendingSave& save : saves)
        std::filesystem::create_directories(std::filesystem::path(save.path).parent_path(),
                                            ignored);
}

// The report's verdict of a pair: a pair found the same is proved when the solver showed it
// the same in every legal world, and right (no world tried tells them apart) otherwise.
AnswerVerdict AnswerVerdictOf(const PairResult& r)
{
    if (!std::strcmp(r.verdict, "missing"))
        return AnswerVerdict::Missing;
    if (!std::strcmp(r.verdict, "extra"))
        return AnswerVerdict::Extra;
    if (!std::strcmp(r.verdict, "not-sentence"))
        return AnswerVerdict::NotSentence;
    if (!std::strcmp(r.verdict, "differs"))
        return AnswerVerdict::Wrong;
    return r.proved ? AnswerVerdict::Proved : AnswerVerdict::Right;
}

ReportAnswer ReportAnswerOf(const PairResult& r)
{
    ReportAnswer answer{};
    answer.number = r.number;
    answer.verdict = AnswerVerdictOf(r);
    answer.hasKey = r.hasKey;
    answer.hasStudent = r.hasStudent;
    answer.keyText = r.key.stored;
    answer.studentText = r.student.stored;
    answer.keyReason = r.key.reason;
    answer.studentReason = r.student.reason;
    answer.keyTruth = answer.studentTruth = TruthUnknown;
    if (answer.verdict == AnswerVerdict::Right)
        answer.unproved = r.reason;
    if (r.found) {
        answer.worldsTried = r.found->worldsTried;
        answer.keyTruth = r.found->keyTruth;
        answer.studentTruth = r.found->otherTruth;
        answer.world = r.found->world;
    }
    if (!r.path.empty())
        answer.worldLink = r.link;
    return answer;
}

// The report of the whole class into its folder (made when missing); false, told on err,
// when a file of it could not be written.
bool ReportWrite(const CompareOptions& options, int keyCount,
                 const std::vector<std::string>& names, const std::vector<const char*>& refusals,
                 const std::vector<std::vector<PairResult>>& pairs, FILE* err)
{
    ReportClass report;
    report.keyPath = options.keyPath;
    report.keyCount = keyCount;
    report.worlds = options.worlds;
    report.seed = options.seed;
    for (size_t i = 0; i < pairs.size(); i++) {
        ReportStudent student;
        student.name = names[i];
        student.path = options.studentPaths[i];
        if (refusals[i]) {
            // The reader's message, its path (if it names one) as UTF-8 like every name.
            student.refusal = Latin1ToUtf8(refusals[i]);
            const size_t at = student.refusal.find("%s");
            if (at != std::string::npos)
                student.refusal.replace(at, 2, BytesToUtf8(options.studentPaths[i]));
        }
        for (const PairResult& r : pairs[i])
            student.answers.push_back(ReportAnswerOf(r));
        report.students.push_back(std::move(student));
    }
    std::error_code ignored;
    std::filesystem::create_directories(options.reportDir, ignored);
    std::string failed;
    if (CompareReportWrite(report, options.reportDir, options.byName, &failed))
        return true;
    std::fprintf(err, "vornix-check: %s\n",
                 RefusalText(kWorldFileMessages.saveFailed, failed.c_str(), false).c_str());
    return false;
}

}  // namespace

bool CompareParseArguments(int argc, char** argv, CompareOptions* options, std::string* error)
{
    *options = CompareOptions{};
    std::vector<std::string> files;
    if (!OptionsParse<CompareOptions>(kCompareOptionRows, argc, argv, false, options, &files,
                                      error))
        return false;
    if (files.size() < 2) {
        *error = "--compare takes the key's file and at least one student's file";
        return false;
    }
    // The report links to its worlds, so they are written under its folder.
    if (!options->reportDir.empty()) {
        if (options->outDir.empty())
            options->outDir = options->reportDir;
        if ((std::filesystem::path(options->outDir) / "").lexically_normal() !=
            (std::filesystem::path(options->reportDir) / "").lexically_normal()) {
            *error = "--out and --report name two folders; the report's worlds go under its own";
            return false;
        }
    } else if (options->byName) {
        *error = "--by-name sorts the report, and there is no --report";
        return false;
    }
    options->keyPath = files[0];
    options->studentPaths.assign(files.begin() + 1, files.end());
    return true;
}

std::string CompareHelp() { return OptionsHelp<CompareOptions>(kCompareOptionRows); }

std::string CompareUsage(const std::string& lead)
{
    std::vector<std::string> words = {"KEY.sen", "STUDENT.sen", "[STUDENT.sen ...]"};
    for (const std::string& word : OptionsSynopsis<CompareOptions>(kCompareOptionRows))
        words.push_back(word);
    return OptionWordsWrap(lead + " --compare", words, lead.size() + 1);
}

int CompareRun(const CompareOptions& options, FILE* out, FILE* err)
{
    SymbolTableInit();
    SentenceRegistriesInit();
    SentenceList* key = SentenceListCreate(false);
    const char* refusal = SentencesLoad(key, options.keyPath.c_str());
    if (refusal) {
        SentenceListDestroy(key);
        return Refuse("key", options.keyPath, refusal, options.json, out, err);
    }

    std::vector<SentenceList*> students;
    std::vector<const char*> refusals;
    for (const std::string& path : options.studentPaths) {
        SentenceList* student = SentenceListCreate(false);
        refusals.push_back(SentencesLoad(student, path.c_str()));
        if (refusals.back()) {
            SentenceListDestroy(student);
            student = nullptr;
        }
        students.push_back(student);
    }
    SearchCache cache;
    SearchesRun(SearchesCollect(key, students, &cache), options);

    const std::vector<std::string> names = StudentNames(options.studentPaths);
    std::vector<std::vector<PairResult>> pairs;
    std::vector<PendingSave> saves;
    for (size_t i = 0; i < students.size(); i++)
        pairs.push_back(students[i] ? StudentPairs(key, students[i], options.studentPaths[i],
                                                   names[i], options, &cache, &saves)
                                    : std::vector<PairResult>());
    FoldersMake(saves);
    SavesRun(&saves, options.jobs);

    int exit = CheckExitOk;
    for (size_t i = 0; i < students.size(); i++) {
        const std::string& path = options.studentPaths[i];
        if (!students[i])
            exit = Refuse("student", path, refusals[i], options.json, out, err);
        else if (!StudentPrint(&pairs[i], path, names[i], saves, options, out, err))
            exit = CheckExitRefused;
    }
    if (!options.reportDir.empty() &&
        !ReportWrite(options, SentenceListCount(key), names, refusals, pairs, err))
        exit = CheckExitRefused;
    for (SentenceList* student : students)
        SentenceListDestroy(student);
    for (auto& entry : cache)
        CounterexampleDestroy(entry.second.found);
    SentenceListDestroy(key);
    return exit;
}
