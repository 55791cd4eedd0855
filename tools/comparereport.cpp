/*
 * Turns a finished class comparison into two files: an HTML page with a grid, a legend and the
 * answers that are not right, and a CSV of the verdicts. CompareReportWrite builds both texts in
 * memory before it writes either, and both take their student order from StudentsInOrder. A
 * verdict gets its colour class and sign from CellLookOf and its words from AnswerVerdictWords.
 * Grid cells and detail blocks meet through AnswerId, so both must go on using it. Names,
 * sentences and reasons are escaped on their way into the page.
 */
#include "tools/comparereport.h"

#include <algorithm>
#include <cstdio>

#include "foundation/docfile.h"
#include "tools/outputtext.h"
#include "world/world.h"
#include "world/worldpicture.h"
#include "world/worldsvg.h"

namespace {

// The table's geometry is fixed, so that the page looks the same in every browser and on
// paper, and a test can find a cell by its place.
constexpr char kStyle[] =
    "body{margin:16px;font-family:sans-serif;color:#000;background:#fff}\n"
    "header{height:96px;overflow:hidden}\n"
    "h1{font-size:22px;margin:0 0 8px 0}\n"
    "header p{margin:0;font-size:14px}\n"
    "table.grid{border-collapse:collapse;table-layout:fixed}\n"
    "table.grid th,table.grid td{box-sizing:border-box;height:26px;padding:0;"
    "border:1px solid #808080;font-size:14px;text-align:center;overflow:hidden;"
    "white-space:nowrap}\n"
    "table.grid th.student{width:180px;text-align:left;padding-left:4px}\n"
    "table.grid th.number,table.grid td.cell{width:30px}\n"
    "table.grid th.score,table.grid td.score{width:64px}\n"
    "td.cell a{display:block;color:#000;text-decoration:none}\n"
    ".right{background:#a5d6a7}\n"
    ".proved{background:#43a047}\n"
    ".wrong{background:#ef9a9a}\n"
    ".notsentence{background:#ffe082}\n"
    ".missing{background:#d0d0d0}\n"
    "td.refused{background:#ffffff;text-align:left;padding-left:4px}\n"
    "ul.legend{list-style:none;padding:0;font-size:14px}\n"
    "ul.legend li{display:inline-block;margin-right:16px}\n"
    "ul.legend span{display:inline-block;width:22px;text-align:center;"
    "border:1px solid #808080}\n"
    ".answer{margin:16px 0;page-break-inside:avoid;break-inside:avoid}\n"
    ".answer h4{margin:0 0 4px 0}\n"
    ".answer p{margin:2px 0}\n"
    ".logic{font-family:serif;font-size:17px}\n"
    "td.share{font-size:11px}\n"
    ".answer svg{display:block;margin-top:6px;width:392px;height:300px}\n"
    "@media print{header{height:auto}"
    "body{-webkit-print-color-adjust:exact;print-color-adjust:exact}}\n";

// Both strings go into the page unescaped, so neither may hold a character that has a meaning in
// HTML.
struct CellLook {
    const char* css;
    const char* mark;
};

CellLook CellLookOf(AnswerVerdict verdict)
{
    switch (verdict) {
    case AnswerVerdict::Right: return {"right", "\u2713"};    // check mark
    case AnswerVerdict::Proved: return {"proved", "\u2261"};  // identical to
    case AnswerVerdict::Wrong: return {"wrong", "\u2717"};    // ballot x
    case AnswerVerdict::NotSentence: return {"notsentence", "*"};
    case AnswerVerdict::Missing: return {"missing", "\u2013"};  // en dash
    case AnswerVerdict::Extra: return {"extra", "+"};
    }
    return {"", ""};
}

// Right and Proved count alike in the scores, in the column shares and in the choice of details;
// only their look and words differ.
bool IsRight(AnswerVerdict verdict)
{
    return verdict == AnswerVerdict::Right || verdict == AnswerVerdict::Proved;
}

// A file name for the page: its bytes as UTF-8 (Latin-1 where they are not), escaped.
std::string NameHtml(const std::string& bytes) { return HtmlText(BytesToUtf8(bytes)); }

// A sentence as the window shows it, in the logic signs, escaped.
std::string SentenceHtml(const std::string& stored) { return HtmlText(LogicSignsText(stored)); }

// Any value besides TruthYes and TruthNo reads as "unknown".
std::string TruthWords(TruthStatus truth)
{
    return truth == TruthYes ? "true" : truth == TruthNo ? "false" : "unknown";
}

// The students in the order asked for.
std::vector<const ReportStudent*> StudentsInOrder(const ReportClass& report, bool byName)
{
    // The pointers lead into report.students, so the report must outlive them; AnswerId also
    // relies on this to find a student's place.
    std::vector<const ReportStudent*> order;
    for (const ReportStudent& student : report.students)
        order.push_back(&student);
    // Names compare byte by byte, so "B" comes before "a". The sort is stable, so students of the
    // same name keep the order they were given in.
    if (byName)
        std::stable_sort(
            order.begin(), order.end(),
            [](const ReportStudent* a, const ReportStudent* b) { return a->name < b->name; });
    return order;
}

// "a-3-2": the answer's anchor, from the student's place on the command line and the number.
std::string AnswerId(const ReportClass& report, const ReportStudent* student, int number)
{
    // The subtraction gives the index in report.students, so student must point into that vector
    // and not at a copy. Answer 2 of the first student gets "a-1-2", and sorting by name does not
    // change it.
    return "a-" + std::to_string(student - report.students.data() + 1) + "-" +
           std::to_string(number);
}

const ReportAnswer* AnswerOf(const ReportStudent& student, int number)
{
    // The first answer with the number wins; null means the student has no entry for it, which the
    // grid shows as missing.
    for (const ReportAnswer& answer : student.answers)
        if (answer.number == number)
            return &answer;
    return nullptr;
}

int RightCount(const ReportStudent& student)
{
    int right = 0;
    // Each answer adds 0 or 1. One without a key sentence adds nothing, since the score is given
    // out of the key's count.
    for (const ReportAnswer& answer : student.answers)
        right += IsRight(answer.verdict) && answer.hasKey;
    return right;
}

std::string Percent(int part, int whole)
{
    // No student's file was read: the share stays blank, and the division by zero below is
    // avoided.
    if (whole == 0)
        return "";
    // Adding half the divisor before the division rounds to the nearest whole percent, halves
    // upwards. 2 of 3 gives 403 / 6 = 67, and 1 of 8 gives 208 / 16 = 13, where cutting off would
    // give 12.
    return std::to_string((200 * part + whole) / (2 * whole)) + "%";
}

void AppendGrid(std::string* out, const ReportClass& report,
                const std::vector<const ReportStudent*>& order)
{
    *out += "<table class=\"grid\">\n<thead><tr><th class=\"student\">Student</th>";
    for (int n = 1; n <= report.keyCount; n++)
        *out += "<th class=\"number\">" + std::to_string(n) + "</th>";
    *out += "<th class=\"score\">Score</th></tr></thead>\n<tbody>\n";
    for (const ReportStudent* student : order) {
        *out += "<tr><th class=\"student\" title=\"" + NameHtml(student->path) + "\">" +
                NameHtml(student->name) + "</th>";
        // One cell takes the place of all the number columns and the score: with 10 key sentences
        // it spans 11.
        if (!student->refusal.empty()) {
            *out += "<td class=\"refused\" colspan=\"" + std::to_string(report.keyCount + 1) +
                    "\">" + HtmlText(student->refusal) + "</td></tr>\n";
            continue;
        }
        for (int n = 1; n <= report.keyCount; n++) {
            const ReportAnswer* answer = AnswerOf(*student, n);
            // The row runs over the key's numbers, not the student's answers, so a gap in the
            // answers still fills its cell and the columns stay aligned.
            const AnswerVerdict verdict = answer ? answer->verdict : AnswerVerdict::Missing;
            const CellLook look = CellLookOf(verdict);
            std::string title =
                "sentence " + std::to_string(n) + ": " + AnswerVerdictWords(verdict);
            if (answer && !answer->unproved.empty())
                title += " (not proved: " + HtmlText(answer->unproved) + ")";
            *out += std::string("<td class=\"cell ") + look.css + "\" title=\"" + title + "\">";
            // A right answer gets no link, because AppendDetails writes no block for it.
            if (!IsRight(verdict))
                *out += "<a href=\"#" + AnswerId(report, student, n) + "\">" + look.mark + "</a>";
            else
                *out += look.mark;
            *out += "</td>";
        }
        *out += "<td class=\"score\">" + std::to_string(RightCount(*student)) + "/" +
                std::to_string(report.keyCount) + "</td></tr>\n";
    }
    *out += "</tbody>\n<tfoot><tr><th class=\"student\">Right</th>";
    // The column shares divide by the students whose files were read, so a refused file does not
    // lower them: with 5 students, one of them refused, 3 right answers make 75%.
    int read = 0;
    for (const ReportStudent* student : order)
        read += student->refusal.empty();
    for (int n = 1; n <= report.keyCount; n++) {
        int right = 0;
        for (const ReportStudent* student : order) {
            const ReportAnswer* answer = AnswerOf(*student, n);
            right += answer && IsRight(answer->verdict);
        }
        *out += "<td class=\"share\">" + Percent(right, read) + "</td>";
    }
    *out += "<td class=\"score\"></td></tr></tfoot>\n</table>\n";
}

// The verdicts of the table; "proved" only when some pair was proved.
void AppendLegend(std::string* out, const ReportClass& report)
{
    bool proved = false;
    for (const ReportStudent& student : report.students)
        for (const ReportAnswer& answer : student.answers)
            proved = proved || answer.verdict == AnswerVerdict::Proved;
    *out += "<ul class=\"legend\">";
    // Extra is not listed, so such an answer appears in the details and the CSV but has no entry
    // here.
    for (AnswerVerdict verdict :
         {AnswerVerdict::Right, AnswerVerdict::Proved, AnswerVerdict::Wrong,
          AnswerVerdict::NotSentence, AnswerVerdict::Missing}) {
        if (verdict == AnswerVerdict::Proved && !proved)
            continue;
        const CellLook look = CellLookOf(verdict);
        *out += std::string("<li><span class=\"") + look.css + "\">" + look.mark + "</span> " +
                AnswerVerdictWords(verdict) + "</li>";
    }
    *out += "</ul>\n";
}

void AppendSentenceLine(std::string* out, const char* who, bool present, const std::string& text,
                        const std::string& reason)
{
    *out += std::string("<p>") + who + ": ";
    // "none" means there is no sentence of that number, "empty" that there is one without text. A
    // reason may follow either.
    if (!present)
        *out += "<em>none</em>";
    else if (text.empty())
        *out += "<em>empty</em>";
    else
        *out += "<span class=\"logic\">" + SentenceHtml(text) + "</span>";
    if (!reason.empty())
        *out += " <em>(" + HtmlText(reason) + ")</em>";
    *out += "</p>\n";
}

// The href of a world file: its path's bytes, each one that may not stand in an address
// written as %XX, then escaped for the attribute.
std::string LinkHref(const std::string& path)
{
    std::string href;
    static const char hex[] = "0123456789ABCDEF";
    // The bytes must be unsigned: a signed char above 127 would be negative, and the shift below
    // would then index in front of hex.
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            href += char(c);
        } else {
            // The high four bits give the first digit and the low four the second: a space, byte
            // 32, becomes %20. A percent sign itself becomes %25, so a file name that already
            // holds "%20" still leads to the right file.
            href += '%';
            href += hex[c >> 4];
            href += hex[c & 15];
        }
    }
    return HtmlText(href);
}

void AppendAnswer(std::string* out, const ReportClass& report, const ReportStudent* student,
                  const ReportAnswer& answer)
{
    *out += "<div class=\"answer\" id=\"" + AnswerId(report, student, answer.number) +
            "\">\n<h4>Sentence " + std::to_string(answer.number) + ": " +
            AnswerVerdictWords(answer.verdict) + "</h4>\n";
    AppendSentenceLine(out, "Key", answer.hasKey, answer.keyText, answer.keyReason);
    AppendSentenceLine(out, "Answer", answer.hasStudent, answer.studentText, answer.studentReason);
    // A wrong verdict without a world shows just the two sentence lines. With a world, the picture
    // is drawn from memory, so it appears even when the world's file could not be written.
    if (answer.verdict == AnswerVerdict::Wrong && answer.world) {
        const int blocks = WorldBlockCount(answer.world);
        *out += "<p>In this world of " + std::to_string(blocks) +
                (blocks == 1 ? " block" : " blocks") + ": key " + TruthWords(answer.keyTruth) +
                ", answer " + TruthWords(answer.studentTruth) + ". ";
        if (answer.worldLink.empty())
            *out += "<em>Its world file could not be written.</em>";
        else
            *out += "<a href=\"" + LinkHref(answer.worldLink) + "\">" +
                    NameHtml(answer.worldLink) + "</a>";
        *out += "</p>\n";
        *out += WorldPictureSvg(WorldPictureMake(answer.world, WorldPictureOptions{}));
    }
    *out += "</div>\n";
}

void AppendDetails(std::string* out, const ReportClass& report,
                   const std::vector<const ReportStudent*>& order)
{
    *out += "<h2>Answers that are not right</h2>\n";
    bool any = false;
    for (const ReportStudent* student : order) {
        // Gathered before anything is written, so that a student with nothing to show gets no
        // heading.
        std::vector<const ReportAnswer*> shown;
        for (const ReportAnswer& answer : student->answers)
            if (!IsRight(answer.verdict))
                shown.push_back(&answer);
        if (shown.empty())
            continue;
        any = true;
        *out += "<section>\n<h3>" + NameHtml(student->name) + " <small>(" +
                NameHtml(student->path) + ")</small></h3>\n";
        for (const ReportAnswer* answer : shown)
            AppendAnswer(out, report, student, *answer);
        *out += "</section>\n";
    }
    // Stands in for the sections when no student had an answer to show.
    if (!any)
        *out += "<p>None.</p>\n";
}

// A field of the CSV: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    // A quote inside the field is doubled, so that it does not end the field: a"b,c becomes
    // "a""b,c".
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

// These words appear on the page and also fill the CSV's verdict column, so changing one changes
// the data that readers of the CSV see.
const char* AnswerVerdictWords(AnswerVerdict verdict)
{
    switch (verdict) {
    case AnswerVerdict::Right: return "right";
    case AnswerVerdict::Proved: return "proved";
    case AnswerVerdict::Wrong: return "wrong";
    case AnswerVerdict::NotSentence: return "not a sentence";
    case AnswerVerdict::Missing: return "missing";
    case AnswerVerdict::Extra: return "extra";
    }
    return "";
}

std::string CompareReportHtml(const ReportClass& report, bool byName)
{
    // Ordered once, so that the grid and the details list the students alike.
    const std::vector<const ReportStudent*> order = StudentsInOrder(report, byName);
    // The page declares UTF-8, on which the verdict signs and the converted names depend.
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>Class report: " + NameHtml(report.keyPath) + "</title>\n";
    out += std::string("<style>\n") + kStyle + "</style>\n</head>\n<body>\n<header>\n";
    out += "<h1>Class report</h1>\n<p>Key: " + NameHtml(report.keyPath) + ", " +
           std::to_string(report.keyCount) + " sentences; " +
           std::to_string(report.students.size()) + " students" +
           (byName ? ", by name" : ", as given") + ".</p>\n";
    out += "<p>Each pair was tried in every one-block world, two-block worlds and " +
           std::to_string(report.worlds) + " random worlds (seed " + std::to_string(report.seed) +
           "); \u201cright\u201d means no world tried tells them apart, \u201cproved\u201d that "
           "the two agree in every legal world.</p>\n</header>\n";
    AppendGrid(&out, report, order);
    AppendLegend(&out, report);
    AppendDetails(&out, report, order);
    out += "</body>\n</html>\n";
    return out;
}

std::string CompareReportCsv(const ReportClass& report, bool byName)
{
    std::string out = "student,number,verdict,key truth,answer truth,world file\r\n";
    for (const ReportStudent* student : StudentsInOrder(report, byName)) {
        const std::string name = CsvField(BytesToUtf8(student->name));
        if (!student->refusal.empty()) {
            // The five commas keep the header's six fields: the name, no number, "refused" as the
            // verdict, and three empty ones.
            out += name + ",,refused,,,\r\n";
            continue;
        }
        // The rows follow the student's own answers, unlike the grid's, so a number without an
        // entry gets no row.
        for (const ReportAnswer& answer : student->answers) {
            // The truths belong to the world that tells the pair apart. Without one their fields
            // stay empty, which differs from "unknown", a truth value that was reported.
            const bool found = answer.verdict == AnswerVerdict::Wrong && answer.world;
            out += name + "," + std::to_string(answer.number) + "," +
                   CsvField(AnswerVerdictWords(answer.verdict)) + "," +
                   (found ? TruthWords(answer.keyTruth) : "") + "," +
                   (found ? TruthWords(answer.studentTruth) : "") + "," +
                   CsvField(BytesToUtf8(answer.worldLink)) + "\r\n";
        }
    }
    return out;
}

bool CompareReportWrite(const ReportClass& report, const std::string& dir, bool byName,
                        std::string* failedPath)
{
    // "out" and "out/" both give "out/index.html". An empty dir gets no slash, since "/index.html"
    // would lie in the root instead of the current directory.
    const std::string folder = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    const std::string html = CompareReportHtml(report, byName);
    const std::string csv = CompareReportCsv(report, byName);
    // The pairs hold pointers to the two texts, which must therefore live until the loop ends.
    const std::pair<std::string, const std::string*> files[] = {{folder + "index.html", &html},
                                                                {folder + "results.csv", &csv}};
    // The first failure ends the loop, so when results.csv cannot be saved, index.html has already
    // been written. failedPath is left untouched on success.
    for (const auto& [path, text] : files)
        if (DocFileSaveText(path.c_str(), *text) != DocSaveResult::Ok) {
            *failedPath = path;
            return false;
        }
    return true;
}
