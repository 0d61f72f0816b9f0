/*
 * Runs a save dialog, or the chooser in its place, and keeps the result in FileName, which is also
 * the starting name of the next call. nameFilters() converts the filter and picks the default
 * suffix in the same pass. A cancel leaves FileName unchanged.
 */
#include "platform/controls/CommonDialog.h"

#include <QFileDialog>

namespace {

// "Text Files (*.txt)|*.txt" pairs a description with its patterns; Qt wants
// "Text Files (*.txt)" and nothing after it.
QStringList nameFilters(const QString &filter, QString &suffix) {
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Steps over whole pairs; a last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        filters << (parts[i].contains(QLatin1Char('(')) ? parts[i]
                                                        : parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
        // The first usable pattern gives the suffix: "*.txt;*.log" becomes "*.txt *.log" and
        // yields "txt", while "*.*" yields none.
        const QString first = patterns.section(QLatin1Char(' '), 0, 0);
        if (suffix.isEmpty() && first.startsWith(QStringLiteral("*.")) && first != QStringLiteral("*.*"))
            suffix = first.mid(2);
    }
    // A filter without '|' forms no pair and is passed on as it is, with no suffix.
    if (filters.isEmpty() && !filter.isEmpty())
        filters << filter;
    return filters;
}

} // namespace

bool CommonDialog::ShowSave(QWidget *parent) {
    QString chosen;
    if (chooser) {
        chosen = chooser(FileName);
    } else {
        QString suffix;
        const QStringList filters = nameFilters(Filter, suffix);
        QFileDialog dialog(parent, DialogTitle);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        if (!suffix.isEmpty())
            dialog.setDefaultSuffix(suffix);
        if (!InitDir.isEmpty())
            dialog.setDirectory(InitDir);
        // Comes after setDirectory(), so that a folder in FileName overrides InitDir.
        if (!FileName.isEmpty())
            dialog.selectFile(FileName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}
