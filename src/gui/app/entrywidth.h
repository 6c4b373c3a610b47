#pragma once

class QLineEdit;

// Fixes an entry's width to hold `characters` digits of its font, the way entry widths are given
// throughout the program ("an entry 60 characters wide").
void setWidthInCharacters(QLineEdit* entry, int characters);
