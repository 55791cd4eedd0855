// The class report of the compare mode: one self-contained page, DIR/index.html (its world
// pictures inline, no scripts, no file but its own needed to show or print it), with a table
// of students by sentences, each student's score and each sentence's share of right answers,
// and for each answer that is not right the two sentences in the logic signs, the truth
// values in words, the picture of the counterexample world and a link to its file; and
// DIR/results.csv with one row per student and sentence. Everything read from a file (the
// sentences, file and folder names) is escaped for the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eval/sentence.h"

struct World;

enum class AnswerVerdict {
    Right,        // no world tried tells the two apart, and the solver did not prove more
    Proved,       // the two agree in every legal world
    Wrong,        // a counterexample world tells them apart
    NotSentence,  // the key's or the student's sentence is not a well-formed sentence
    Missing,      // the student's list has no sentence of that number
    Extra,        // the key has no sentence of that number
};

struct ReportAnswer {
    int number;
    AnswerVerdict verdict;
    bool hasKey;
    bool hasStudent;
    std::string keyText;  // the stored alphabet, as read
    std::string studentText;
    std::string keyReason;  // "not well formed", ...; empty for a well-formed sentence
    std::string studentReason;
    std::string unproved;  // Right: why the agreement is not proved ("budget spent")
    long worldsTried;
    TruthStatus keyTruth;  // in the counterexample
    TruthStatus studentTruth;
    const World* world;     // the counterexample, or null
    std::string worldLink;  // its file relative to the report's folder; empty when not written
};

struct ReportStudent {
    std::string name;     // the student's name: a base name or a tail of folders
    std::string path;     // the sentence file as given
    std::string refusal;  // the reader's message when the file was refused, else empty
    std::vector<ReportAnswer> answers;
};

struct ReportClass {
    std::string keyPath;
    int keyCount;
    long worlds;  // random worlds per pair
    uint64_t seed;
    std::vector<ReportStudent> students;  // as given on the command line
};

// The words of a verdict in the table and the CSV: "right", "proved", "wrong", "not a
// sentence", "missing", "extra".
const char* AnswerVerdictWords(AnswerVerdict verdict);

// The page and the table. byName sorts the students by name (as given otherwise).
std::string CompareReportHtml(const ReportClass& report, bool byName);
std::string CompareReportCsv(const ReportClass& report, bool byName);

// Writes index.html and results.csv into dir, which must exist. False, with the path that
// could not be written, when either save failed; the older file of that name stays whole.
bool CompareReportWrite(const ReportClass& report, const std::string& dir, bool byName,
                        std::string* failedPath);
