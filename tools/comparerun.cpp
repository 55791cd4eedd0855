#include "tools/comparerun.h"

#include <cstring>
#include <map>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

#include "eval/counterexample.h"
#include "eval/sentence.h"
#include "logic/symbols.h"
#include "sentences/registries.h"
#include "sentences/sentencelist.h"
#include "sentences/verifymessages.h"
#include "tools/checkrun.h"
#include "tools/outputtext.h"
#include "world/world.h"
#include "world/worldfile.h"

namespace {

// The most random worlds a pair may ask for: some hours of work, and no overflow of a long.
constexpr long kCompareMaxWorlds = 1000000000;
constexpr int kCompareMaxJobs = 256;

bool ParseNumber(const char* text, uint64_t limit, uint64_t* out)
{
    if (!*text)
        return false;
    uint64_t value = 0;
    for (const char* c = text; *c; c++) {
        if (*c < '0' || *c > '9')
            return false;
        uint64_t digit = uint64_t(*c - '0');
        if (value > (limit - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    *out = value;
    return true;
}

// How one sentence of a pair stands before any world: usable, or the checker's report.
struct SentenceReport {
    bool usable;       // a well-formed sentence
    int mark;
    std::string text;  // UTF-8
    std::string message;
};

SentenceReport SentenceReportMake(Sentence* sentence)
{
    SentenceSetClaims(sentence, kStatusAllYes);
    int code = VerifyNothingToReport;
    char letters[kLetterBufferSize];
    SentenceVerify(sentence, nullptr, &code, letters);
    StatusWord answers = SentenceAnswers(sentence);
    SentenceReport report;
    report.usable = StatusGet(answers, StatusWff) == TruthYes &&
                    StatusGet(answers, StatusSentence) == TruthYes;
    report.mark = SentenceMark(sentence);
    report.text = Latin1ToUtf8(SentenceText(sentence) ? SentenceText(sentence) : "");
    report.message = Latin1ToUtf8(VerifyMessage(code, letters));
    return report;
}

// "ann" for "class/ann.sen": the file name without its folder and its last extension.
std::string StudentBaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string WorldPathFor(const CompareOptions& options, const std::string& student, int number)
{
    std::string path = options.outDir;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + StudentBaseName(student) + "-" + std::to_string(number) + ".wld";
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
    std::string path;             // the world written, or empty
    std::string saveMessage;      // why it could not be written, or empty
};

const char* TruthLetter(TruthStatus truth)
{
    return truth == TruthYes ? "T" : truth == TruthNo ? "F" : "?";
}

std::string JsonText(bool present, const std::string& text)
{
    return present ? JsonString(text) : std::string("null");
}

void PrintPairJson(const std::string& studentPath, const PairResult& r, FILE* out)
{
    std::fprintf(out, "{\"file\": %s, \"n\": %d, \"key\": %s, \"student\": %s, "
                      "\"verdict\": \"%s\"",
                 JsonString(BytesToUtf8(studentPath)).c_str(), r.number,
                 JsonText(r.hasKey, r.key.text).c_str(),
                 JsonText(r.hasStudent, r.student.text).c_str(), r.verdict);
    if (!std::strcmp(r.verdict, "not-sentence"))
        std::fprintf(out,
                     ", \"key_mark\": %s, \"key_message\": %s, \"student_mark\": %s, "
                     "\"student_message\": %s, \"caption\": %s",
                     JsonString(MarkText(r.key.usable ? 0 : r.key.mark)).c_str(),
                     JsonString(r.key.message).c_str(),
                     JsonString(MarkText(r.student.usable ? 0 : r.student.mark)).c_str(),
                     JsonString(r.student.message).c_str(),
                     JsonString(VerifyCaption(r.number - 1)).c_str());
    if (r.found)
        std::fprintf(out, ", \"worlds\": %ld", r.found->worldsTried);
    if (r.found && r.found->verdict == CounterexampleFound)
        std::fprintf(out,
                     ", \"path\": %s, \"blocks\": %d, \"key_true\": %d, \"student_true\": %d%s%s",
                     r.path.empty() ? "null" : JsonString(BytesToUtf8(r.path)).c_str(),
                     int(WorldBlockCount(r.found->world)), int(r.found->keyTruth),
                     int(r.found->otherTruth), r.saveMessage.empty() ? "" : ", \"error\": ",
                     r.saveMessage.empty() ? "" : JsonString(r.saveMessage).c_str());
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

// " 4 * student: Cube(x)", the text's further lines indented, then its message.
void PrintReportPlain(const char* which, const SentenceReport& report, int number, FILE* out)
{
    const char* mark = *MarkText(report.mark) ? MarkText(report.mark) : " ";
    std::fprintf(out, "%2d %s %s:", number, mark, which);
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
    } else if (r.found->verdict == CounterexampleNoneFound) {
        std::fprintf(out, "%2d same in %ld worlds\n", r.number, r.found->worldsTried);
    } else {
        int blocks = WorldBlockCount(r.found->world);
        std::fprintf(out, "%2d differs: key %s, student %s in %s (%d block%s)\n", r.number,
                     TruthLetter(r.found->keyTruth), TruthLetter(r.found->otherTruth),
                     r.path.empty() ? "a world not written"
                                    : PlainText(BytesToUtf8(r.path)).c_str(),
                     blocks, blocks == 1 ? "" : "s");
        PrintTextPlain("key:    ", r.key.text, out);
        PrintTextPlain("student:", r.student.text, out);
    }
}

int Refuse(const char* which, const std::string& path, const std::string& message, bool json,
           FILE* out, FILE* err)
{
    if (json)
        std::fprintf(out, "{\"error\": \"%s\", \"file\": %s, \"message\": %s}\n", which,
                     JsonString(BytesToUtf8(path)).c_str(), JsonString(message).c_str());
    else if (message.find(BytesToUtf8(path)) != std::string::npos)
        std::fprintf(err, "vornix-check: %s\n", PlainText(message).c_str());
    else  // with many files, say which one the reader refused
        std::fprintf(err, "vornix-check: %s: %s\n", PlainText(BytesToUtf8(path)).c_str(),
                     PlainText(message).c_str());
    return CheckExitRefused;
}

// Counterexamples already found, by the two texts: a search depends only on them and on
// the options, so a text many students wrote is searched once.
using SearchCache = std::map<std::pair<std::string, std::string>, Counterexample*>;

const Counterexample* CompareSentences(Sentence* key, Sentence* student,
                                       const CompareOptions& options, SearchCache* cache)
{
    std::pair<std::string, std::string> texts = {SentenceText(key), SentenceText(student)};
    auto known = cache->find(texts);
    if (known != cache->end())
        return known->second;
    Counterexample* found = CounterexampleSearch(key, student, options.worlds, options.seed);
    cache->emplace(std::move(texts), found);
    return found;
}

// Writes the pair's world; false after telling err (or the result) why it could not be.
bool PairSaveWorld(PairResult* r, const std::string& path, const CompareOptions& options,
                   FILE* err)
{
    WorldSaveResult saved = WorldSaveToPath(r->found->world, path.c_str());
    if (saved == WorldSaveResult::Ok) {
        r->path = path;
        return true;
    }
    r->saveMessage = saved == WorldSaveResult::CannotCreate
                         ? WithPath(kWorldFileMessages.saveFailed, path.c_str())
                         : Latin1ToUtf8(kWorldFileMessages.writeError);
    if (!options.json)
        std::fprintf(err, "vornix-check: %s\n", PlainText(r->saveMessage).c_str());
    return false;
}

// Compares one student's list with the key's; false when a world could not be written.
bool CompareStudent(SentenceList* key, SentenceList* student, const std::string& studentPath,
                    const CompareOptions& options, SearchCache* cache, FILE* out, FILE* err)
{
    bool written = true;
    int keyCount = SentenceListCount(key);
    int studentCount = SentenceListCount(student);
    int count = keyCount > studentCount ? keyCount : studentCount;
    if (!options.json)
        std::fprintf(out, "%s\n", PlainText(BytesToUtf8(studentPath)).c_str());
    for (int i = 0; i < count; i++) {
        PairResult r = {};
        r.number = i + 1;
        r.hasKey = i < keyCount;
        r.hasStudent = i < studentCount;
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
            r.found = CompareSentences(keySentence, studentSentence, options, cache);
            r.verdict = r.found->verdict == CounterexampleFound ? "differs" : "same";
            if (r.found->verdict == CounterexampleFound)
                written &= PairSaveWorld(&r, WorldPathFor(options, studentPath, r.number),
                                         options, err);
        }
        if (options.json)
            PrintPairJson(studentPath, r, out);
        else
            PrintPairPlain(r, out);
    }
    return written;
}

// The students first to last - 1, each against the key.
int CompareStudents(SentenceList* key, const CompareOptions& options, size_t first,
                    size_t last, FILE* out, FILE* err)
{
    int exit = CheckExitOk;
    SearchCache cache;
    for (size_t i = first; i < last; i++) {
        const std::string& path = options.studentPaths[i];
        SentenceList* student = SentenceListCreate(false);
        std::string refusal = SentencesLoad(student, path.c_str());
        if (!refusal.empty())
            exit = Refuse("student", path, refusal, options.json, out, err);
        else if (!CompareStudent(key, student, path, options, &cache, out, err))
            exit = CheckExitRefused;
        SentenceListDestroy(student);
    }
    for (auto& entry : cache)
        CounterexampleDestroy(entry.second);
    return exit;
}

void StreamCopy(FILE* from, FILE* to)
{
    std::rewind(from);
    char buffer[8192];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, from)) > 0;)
        std::fwrite(buffer, 1, got, to);
}

// One run of students checked in a child process; what it prints waits in scratch files.
struct CompareJob {
    size_t first;
    size_t last;
    FILE* out;
    FILE* err;
    pid_t pid;     // -1 when the run was checked in this process
    int exit;
};

// The students split into runs, each checked by a process of its own (the evaluator is one
// per process); the runs' output is copied out in the students' order, so the text is the
// same whatever the number of jobs. A run whose process cannot be started is checked here.
int CompareStudentsInJobs(SentenceList* key, const CompareOptions& options, FILE* out,
                          FILE* err)
{
    size_t students = options.studentPaths.size();
    size_t count = size_t(options.jobs) < students ? size_t(options.jobs) : students;
    std::vector<CompareJob> jobs(count);
    for (size_t j = 0; j < count; j++) {
        jobs[j] = {students * j / count, students * (j + 1) / count, std::tmpfile(),
                   std::tmpfile(), -1, CheckExitOk};
        if (!jobs[j].out || !jobs[j].err) {
            for (CompareJob& job : jobs) {
                if (job.out)
                    std::fclose(job.out);
                if (job.err)
                    std::fclose(job.err);
            }
            return CompareStudents(key, options, 0, students, out, err);
        }
    }
    std::fflush(out);
    std::fflush(err);
    for (CompareJob& job : jobs) {
        job.pid = fork();
        if (job.pid == 0) {
            int exit = CompareStudents(key, options, job.first, job.last, job.out, job.err);
            bool flushed = std::fflush(job.out) == 0 && std::fflush(job.err) == 0;
            _exit(flushed ? exit : CheckExitRefused);
        }
        if (job.pid < 0)
            job.exit = CompareStudents(key, options, job.first, job.last, job.out, job.err);
    }
    int exit = CheckExitOk;
    for (CompareJob& job : jobs) {
        if (job.pid > 0) {
            int status = 0;
            bool ended = waitpid(job.pid, &status, 0) == job.pid && WIFEXITED(status);
            job.exit = ended ? WEXITSTATUS(status) : CheckExitRefused;
            if (!ended)
                std::fputs("vornix-check: a job stopped before it was done\n", job.err);
        }
        StreamCopy(job.out, out);
        StreamCopy(job.err, err);
        std::fclose(job.out);
        std::fclose(job.err);
        if (job.exit != CheckExitOk)
            exit = CheckExitRefused;
    }
    return exit;
}

}  // namespace

bool CompareParseArguments(int argc, char** argv, CompareOptions* options)
{
    *options = CompareOptions{};
    options->worlds = kCounterexampleDefaultWorlds;
    options->seed = kCounterexampleDefaultSeed;
    options->jobs = 1;
    bool optionsEnd = false;
    bool seen[5] = {};  // --out, --worlds, --seed, --json, --jobs: each at most once
    std::vector<std::string> files;
    for (int i = 0; i < argc; i++) {
        const char* arg = argv[i];
        if (optionsEnd || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        int which = !std::strcmp(arg, "--out") ? 0 : !std::strcmp(arg, "--worlds") ? 1
                  : !std::strcmp(arg, "--seed") ? 2 : !std::strcmp(arg, "--json") ? 3
                  : !std::strcmp(arg, "--jobs") ? 4 : -1;
        if (!std::strcmp(arg, "--")) {
            optionsEnd = true;
            continue;
        }
        if (which < 0 || seen[which])
            return false;
        seen[which] = true;
        if (which == 3) {
            options->json = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        uint64_t number = 0;
        if (which == 0) {
            if (!*value)
                return false;
            options->outDir = value;
        } else if (which == 1) {
            if (!ParseNumber(value, kCompareMaxWorlds, &number))
                return false;
            options->worlds = long(number);
        } else if (which == 2) {
            if (!ParseNumber(value, UINT64_MAX, &number))
                return false;
            options->seed = number;
        } else {
            if (!ParseNumber(value, kCompareMaxJobs, &number) || number == 0)
                return false;
            options->jobs = int(number);
        }
    }
    if (files.size() < 2)
        return false;
    options->keyPath = files[0];
    options->studentPaths.assign(files.begin() + 1, files.end());
    return true;
}

int CompareRun(const CompareOptions& options, FILE* out, FILE* err)
{
    // Two students of one base name would write their worlds over each other's, leaving one
    // report pointing at the other's world.
    std::map<std::string, const std::string*> bases;
    for (const std::string& path : options.studentPaths) {
        auto [known, added] = bases.emplace(StudentBaseName(path), &path);
        if (!added && *known->second != path) {
            std::fprintf(err, "vornix-check: %s and %s would both write their worlds as %s\n",
                         PlainText(BytesToUtf8(*known->second)).c_str(),
                         PlainText(BytesToUtf8(path)).c_str(),
                         PlainText(BytesToUtf8(known->first + "-<i>.wld")).c_str());
            return CheckExitUsage;
        }
    }
    SymbolTableInit();
    SentenceRegistriesInit();
    SentenceList* key = SentenceListCreate(false);
    int exit = CheckExitOk;
    std::string refusal = SentencesLoad(key, options.keyPath.c_str());
    if (!refusal.empty())
        exit = Refuse("key", options.keyPath, refusal, options.json, out, err);
    else if (options.jobs > 1 && options.studentPaths.size() > 1)
        exit = CompareStudentsInJobs(key, options, out, err);
    else
        exit = CompareStudents(key, options, 0, options.studentPaths.size(), out, err);
    SentenceListDestroy(key);
    return exit;
}
