#pragma once
// The record lines of list.php and find.php: after a first line "OK", one record a line, its fields separated by
// tabs (id, title, director, country, year, duration in seconds, genres, actors). The main window and the search
// form show them in the same nine-column grid: column 0 numbers the rows, columns 1 to 8 show the fields.

#include <string_view>

#include <QString>

#include "platform/UnicodeString.h"

class TStringGrid;
class TStringList;

// Sets the nine column widths and headers of a record grid and fixes its first two columns (number and id).
void SetupRecordGrid(TStringGrid& grid);

// A list.php or find.php reply of at least one line: its records into the grid when the first line is "OK",
// else the message of the account refusal it names (or none). Returns whether the records were shown.
bool ShowRecordReply(TStringGrid& grid, UnicodeString reply);

// The records of a reply already split into lines, the first of them "OK".
void ShowRecordLines(TStringGrid& grid, const TStringList& lines);

// What column `col` (1 to 8) shows of a record line: its field through deenc with a blank as replacement, the
// duration as GetTimeForMovieRus writes it. RecordCell is the whole value, ShownRecordCell the part a cell shows.
UnicodeString RecordCell(std::u16string_view line, int col);
QString ShownRecordCell(std::u16string_view line, int col);

// Decodes the backslash-r, backslash-n and backslash-t escapes of server text: each becomes `replacement`, or
// the control character itself when `replacement` is empty.
UnicodeString deenc(const UnicodeString& text, const UnicodeString& replacement);
