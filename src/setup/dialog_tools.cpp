// SPDX-License-Identifier: MIT
// The setup dialog's shared helpers: the check-box values as the options store them, the
// busy state that holds input back while long work runs, and a message over the dialog.
#include "setup/dialog_tools.h"

#include "setup/setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>

int16_t CheckValue(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
    }
}

void SetCheckValue(QCheckBox* box, int value) {
    if (value == 1 || value == 0) {
        box->setTristate(false);
        box->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
    } else {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    }
}

void BeginBusy(SetupForm& f) {
    if (f.Busy++ > 0) return;
    qApp->installEventFilter(f.Input);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndBusy(SetupForm& f) {
    if (f.Busy <= 0 || --f.Busy > 0) return;
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(f.Input);
}

void ShowSetupMessage(SetupForm& f, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Vesper Orvane"), text, QMessageBox::Ok, f.Window);
    box->setObjectName(QStringLiteral("SetupMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
