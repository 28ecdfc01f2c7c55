#pragma once

namespace assessment {

// Makes the counter-assessment screen ("frmCashEntry") and the
// card-transactions dialog ("frmCardTransactions") openable by name from the
// main window, and gives the screen its assessment-number editor (F1);
// called once as the program starts.
void registerScreens();

}  // namespace assessment
