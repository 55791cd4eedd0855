// The texts the sentence window shows after a verification: the "Sentence #N" caption and,
// for each verification code that has something to say, its message, with the letters of the
// letter buffer joined into a list. Pure functions: the window shows the boxes.
#pragma once

#include <string>

// Six letters, five ", " separators and the NUL.
constexpr int kLetterListSize = 17;

// The letters of the buffer (at most six are used) in order, each but the last followed by a
// comma and a blank: "x", "x, y". out holds kLetterListSize characters; returns out.
char* LetterList(const char* letters, char* out);

// True for the codes whose result the window explains in a box (1, 3, 4 and 5).
bool VerifyCodeHasMessage(int code);
// The box text for a verification code and its letter buffer; empty when the code has none.
std::string VerifyMessage(int code, const char* letters);
// "Sentence #N" for the sentence at index (N = index + 1).
std::string VerifyCaption(int index);
