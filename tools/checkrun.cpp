/*
 * Checks one sentence file against one world file and prints a result for each sentence. CheckRun
 * sets up the symbol table and the registries, registers a new world, reads both files, links the
 * list to the world, and then takes the sentences in order through CheckSentence and one of the
 * two printers. The loaders answer with null or a message pattern, which Refuse turns into output
 * and an exit code. CheckSentence converts the texts to UTF-8, so the printers never see Latin-1.
 */
#include "tools/checkrun.h"

#include <string>
#include <vector>

#include "eval/sentence.h"
#include "foundation/docfile.h"
#include "foundation/safesave.h"
#include "logic/symbols.h"
#include "sentences/registries.h"
#include "sentences/sentencelist.h"
#include "sentences/sentencelistfile.h"
#include "sentences/verifymessages.h"
#include "tools/checkmessages.h"
#include "tools/optionrows.h"
#include "tools/outputtext.h"
#include "world/world.h"
#include "world/worldfile.h"

namespace {

// One sentence's result, as the sentence window would show it.
struct CheckResult {
    int number;
    StatusWord answers;
    int code;
    int mark;
    std::string text;
    std::string message;
    std::string caption;
};
// The strings above are UTF-8.

}  // namespace

namespace {

constexpr OptionRow<CheckOptions> kCheckOptionRows[] = {
    {"--json", OptionFlag, nullptr, "one JSON object per sentence", &CheckOptions::json, 0, 0},
};

}  // namespace

bool CheckParseArguments(int argc, char** argv, CheckOptions* options, std::string* error)
{
    *options = CheckOptions{};
    std::vector<std::string> files;
    if (!OptionsParse<CheckOptions>(kCheckOptionRows, argc, argv, true, options, &files, error))
        return false;
    // On this refusal a parsed option stays set in *options, but both paths are still empty.
    if (files.size() != 2) {
        *error = "a check takes two files, WORLD.wld and SENTENCES.sen";
        return false;
    }
    options->worldPath = files[0];
    options->sentencesPath = files[1];
    return true;
}

std::string CheckHelp() { return OptionsHelp<CheckOptions>(kCheckOptionRows); }

std::string CheckUsage(const std::string& lead)
{
    std::vector<std::string> words = OptionsSynopsis<CheckOptions>(kCheckOptionRows);
    words.insert(words.end(), {"[--]", "WORLD.wld", "SENTENCES.sen"});
    return OptionWordsWrap(lead, words, lead.size() + 1);
}

const char* MarkText(int mark)
{
    static const char* const texts[] = {"", "T", "F", "*"};
    // The bound keeps a mark outside the table from being looked up and gives "" for it. A further
    // kind of mark needs both a new text and a new bound.
    return mark >= 0 && mark <= MarkNotSentence ? texts[mark] : "";
}

std::string RefusalText(const char* pattern, const char* path, bool json)
{
    std::string text = Latin1ToUtf8(pattern);
    const size_t at = text.find("%s");
    if (json) {
        // The path goes in before the quoting, so JsonString escapes the whole message and a quote
        // in a file name cannot end the literal.
        if (at != std::string::npos)
            text.replace(at, 2, FileNameText(path));
        return JsonString(text);
    }
    if (at == std::string::npos)
        return PlainText(text);
    // Only the two halves of the pattern pass through PlainText, which is why the text is cut here
    // instead of replaced; at + 2 steps over the "%s".
    return PlainText(text.substr(0, at)) + FileNameText(path) + PlainText(text.substr(at + 2));
}

namespace {

bool SaveWasInterrupted(const char* path)
{
    return SafeSaveFindInterrupted(path, false) != SafeSaveLeftover::None;
}

}  // namespace

const char* WorldLoad(World* world, const char* path)
{
    // Tested before the file is opened, so that nothing of a half-written file reaches the world.
    if (SaveWasInterrupted(path))
        return kCheckMessages.interruptedSave;
    FILE* stream = DocFileOpen(path);
    if (!stream)
        return kWorldFileMessages.cannotOpen;
    int result = WorldRead(world, stream);
    // Closed before the result is judged, so a refused file does not leave its stream open.
    std::fclose(stream);
    return result == 0 ? nullptr : kWorldFileMessages.notWorldFile;
}

const char* SentencesLoad(SentenceList* list, const char* path)
{
    if (SaveWasInterrupted(path))
        return kCheckMessages.interruptedSave;
    FILE* stream = DocFileOpen(path);
    if (!stream)
        return kSentenceFileMessages.cannotOpen;
    int result = SentenceListRead(list, stream);
    std::fclose(stream);
    if (result != 0)
        return kSentenceFileMessages.notSentenceFile;
    // A file that reads well but holds no sentence is refused too; otherwise the run would print
    // nothing and still end with CheckExitOk.
    if (SentenceListCount(list) == 0)
        return kSentenceFileMessages.noSentences;
    return nullptr;
}

namespace {

CheckResult CheckSentence(SentenceList* list, int index)
{
    Sentence* s = SentenceListGet(list, index);
    // The claims go in before the evaluation; the answers and the mark are read after it.
    SentenceSetClaims(s, kStatusAllYes);
    CheckResult result;
    char letters[kLetterBufferSize];
    SentenceListEvaluate(list, index, &result.code, letters);
    // The index counts from 0 and the printed number from 1, while VerifyCaption below takes the
    // index itself.
    result.number = index + 1;
    result.answers = SentenceAnswers(s);
    result.mark = SentenceMark(s);
    result.text = Latin1ToUtf8(SentenceText(s) ? SentenceText(s) : "");
    result.message = Latin1ToUtf8(VerifyMessage(result.code, letters));
    result.caption = result.message.empty() ? std::string() : VerifyCaption(index);
    return result;
}

void PrintJson(const CheckResult& r, FILE* out)
{
    // The last three values come from JsonString with their quotes, so the format has none around
    // their %s.
    std::fprintf(out,
                 "{\"n\": %d, \"wff\": %d, \"sentence\": %d, \"true\": %d, \"code\": %d, "
                 "\"mark\": %s, \"message\": %s, \"caption\": %s}\n",
                 r.number, StatusGet(r.answers, StatusWff), StatusGet(r.answers, StatusSentence),
                 StatusGet(r.answers, StatusTrue), r.code, JsonString(MarkText(r.mark)).c_str(),
                 JsonString(r.message).c_str(), JsonString(r.caption).c_str());
}

}  // namespace

void PrintIndented(const std::string& text, FILE* out)
{
    for (char c : text) {
        std::fputc(c, out);
        // The five spaces match the start of a line in PrintPlain: two for the number, a space,
        // the mark and a space. From sentence 100 on, the first line begins one column further
        // right than the rest.
        if (c == '\n')
            std::fputs("     ", out);
    }
}

namespace {

// " 5 * Cube(x)", the text's further lines indented, then the caption and message below.
void PrintPlain(const CheckResult& r, FILE* out)
{
    // A blank stands in for an empty mark, so that the texts stay in one column.
    const char* mark = *MarkText(r.mark) ? MarkText(r.mark) : " ";
    std::fprintf(out, "%2d %s", r.number, mark);
    if (!r.text.empty()) {
        std::fputc(' ', out);
        PrintIndented(PlainText(r.text), out);
    }
    std::fputc('\n', out);
    if (!r.message.empty()) {
        std::fprintf(out, "     %s: ", r.caption.c_str());
        PrintIndented(PlainText(r.message), out);
        std::fputc('\n', out);
    }
}

int Refuse(const char* which, const char* message, const char* path, bool json, FILE* out,
           FILE* err)
{
    // The word in which enters the JSON unescaped, so it must be plain, like "world".
    if (json)
        std::fprintf(out, "{\"error\": \"%s\", \"message\": %s}\n", which,
                     RefusalText(message, path, true).c_str());
    else
        std::fprintf(err, "vornix-check: %s\n", RefusalText(message, path, false).c_str());
    return CheckExitRefused;
}

}  // namespace

int CheckRun(const char* worldPath, const char* sentencesPath, bool json, FILE* out, FILE* err)
{
    SymbolTableInit();
    SentenceRegistriesInit();
    World* world = WorldCreate();
    RegisterWorld(world);
    SentenceList* list = SentenceListCreate(false);

    int exit = CheckExitOk;
    const char* refusal = WorldLoad(world, worldPath);
    if (refusal) {
        exit = Refuse("world", refusal, worldPath, json, out, err);
    } else if ((refusal = SentencesLoad(list, sentencesPath))) {
        exit = Refuse("sentences", refusal, sentencesPath, json, out, err);
    } else {
        SentenceListLink(list, world);
        for (int i = 0; i < SentenceListCount(list); i++) {
            CheckResult result = CheckSentence(list, i);
            if (json)
                PrintJson(result, out);
            else
                PrintPlain(result, out);
        }
    }

    // Both the refused and the finished run come through here. The list goes before the world it
    // may be linked to, and the world is unregistered before it is destroyed.
    SentenceListDestroy(list);
    UnregisterWorld(world);
    WorldDestroy(world);
    return exit;
}
