// foundation/util/code_pages.h - the native (UTF-8) text, the system ANSI
// encoding, and conversion between the code pages of receipt printers.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// Code pages TranslateString knows. Each single-byte page is a table of our
// own; 65001 is UTF-8.
constexpr uint32_t CP_UTF8 = 65001;

// The system ANSI encoding as "cp" + number. The program relies on
// Windows-1252, so this is always "cp1252" here (Linux has no ANSI page).
std::string GetSysANSIencoding();

// Native text is UTF-8: both return the text unchanged.
std::string NativeStringToUTF8(const std::string& AString);
std::string UTF8ToNativeString(const std::string& AUTF8String);

// UTF-8 -> the system ANSI encoding (Windows-1252, see OrvStrToAnsi): a
// character the page lacks is dropped; a malformed byte is read as the
// Windows-1252 character of its value.
std::string NativeStringToAnsi(const std::string& AString);
// The system ANSI encoding -> UTF-8 (OrvStr); never fails.
std::string AnsiToNativeString(const std::string& AAnsiString);
// UTF8ToNativeString when StrIsUTF8, else AnsiToNativeString.
std::string DecodeToString(const std::string& ABinaryString, bool StrIsUTF8);

// S read in code page CP_Atual (0 = the system ANSI page, 1252) and written
// in CP_Destino, one byte per character for the single-byte pages 437, 850,
// 852, 860 and 1252, UTF-8 for 65001. The text ends at its first zero byte.
// A character CP_Destino lacks becomes that page's default character '?'.
// Reading UTF-8, a malformed byte is taken as U+0080..U+00FF of its value.
// When either page is not one of these, S is returned unchanged (up to its
// first zero byte) rather than lost.
std::string TranslateString(const std::string& S, uint32_t CP_Destino, uint32_t CP_Atual = 0);

}  // namespace orv
