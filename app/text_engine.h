#pragma once

// Chooses how the window's text is drawn, before the application is made.
// On Windows: DirectWrite at every scale. Qt 6.4 draws with GDI at 100 %
// and with DirectWrite at any other scale; at 100 % under Wine its GDI
// engine leaves the text of line edits undrawn. A platform chosen by the
// user (QT_QPA_PLATFORM, -platform) stands. Elsewhere nothing changes.
void choose_text_engine();
