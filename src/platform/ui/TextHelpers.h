// Text helpers of the user interface: conversion between the program's 8-bit
// ANSI texts and the UTF-8 of transcripts and scripts, and captions with "&"
// access keys.
#pragma once
#include <string>

#include "platform/services/CodePage.h"  // AnsiToUtf8, Utf8ToAnsi

namespace qz {

// A caption without its access-key marks: "&Yes" -> "Yes", "A&&B" -> "A&B".
std::string StripAccessKey(const std::string& caption);

// True when a script's name for a button (UTF-8) names this caption (ANSI) or
// this control name: letter case (ASCII), "&" marks and a trailing "..." do
// not matter.
bool NamesControl(const std::string& scriptName, const std::string& ansiCaption,
                  const std::string& controlName);

// True when text begins with prefix, both UTF-8; line breaks in either may be
// written as CR LF, LF or the four characters \r\n.
bool TextBeginsWith(const std::string& text, const std::string& prefix);

}  // namespace qz
