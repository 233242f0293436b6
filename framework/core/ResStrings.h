// Resource-string lists. A module lists its resource strings once, as an
// X-macro of (name, id, default text) triples with literal ids and u"" texts:
//   #define MY_TEXTS(X) X(sMyFirst, 0xF800, u"First") X(sMySecond, 0xF801, u"Second")
// NV_DECLARE_RES_STRINGS(MY_TEXTS) declares the records, NV_DEFINE_RES_STRINGS
// (MY_TEXTS) in the source defines them. The build writes the programs'
// string table from the same lists (tools/restable.py, which refuses an id
// used twice), and LoadResString reads it there on Windows; so an id belongs
// to its text for good: a new text takes a new id, nothing is renumbered.
#pragma once

#include "SysUtils.h"

#define NV_RES_STRING_DECLARE(Name, Id, Text) extern const TResStringRec Name;
#define NV_RES_STRING_DEFINE(Name, Id, Text) const TResStringRec Name = {Id, Text};
#define NV_DECLARE_RES_STRINGS(List) List(NV_RES_STRING_DECLARE)
#define NV_DEFINE_RES_STRINGS(List) List(NV_RES_STRING_DEFINE)
