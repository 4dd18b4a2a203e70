#pragma once
// Unit Agreement: the agreement dialog shown at start-up.

#include "platform/ui/forms.h"
#include "ui_TForm2.h"

class TForm2 : public TForm, public Ui::TForm2 {
    Q_OBJECT

public:
    explicit TForm2(QObject* AOwner);
};

extern TForm2* Form2;
