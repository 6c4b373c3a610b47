#pragma once

#include <QString>

class GenerationDialog;
class Visual;
struct WindowFixture;

// "Make Protocol From Scratch" on the "Pseudosection View" tab, over the spread the window holds
// now; the design view it made, if any.
Visual* makeProtocolFromScratch(WindowFixture& fixture);

// Chooses an entry of "Add points of type " as a user does; the generation dialog it opened, if
// any.
GenerationDialog* chooseArray(Visual* visual, const QString& array);
