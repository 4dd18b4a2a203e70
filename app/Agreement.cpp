/*
 * Builds the agreement dialog and defines the global pointer start-up fills.
 */
#include "app/Agreement.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QObject* AOwner) : TForm(AOwner) { setupUi(this); }
