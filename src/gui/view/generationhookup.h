#pragma once

class MainWindow;
class Visual;

// Opens the generation dialog when one of the eight arrays is chosen in the design view's
// "Add points of type ", and draws what the dialog shows into the view: the pending points of
// "Show" and the block grid (tagged "blocks"). "Apply" and "Cancel" reset the view and enable its
// controls again.
void connectGenerationDialog(MainWindow& window, Visual& visual);
