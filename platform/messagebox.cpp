/*
 * Puts the program's questions to the user in modal windows and turns what comes back into an
 * Answer or an optional path. Messages and yes/no questions are built by questionBox and run by
 * ask; the save and folder questions each set up a QFileDialog and hand it to chosenFile. Each
 * waits in exec, whose nested event loop keeps handling events meanwhile.
 */
#include "platform/messagebox.h"

#include "platform/screen.h"
#include "platform/windowstates.h"

#include <QFileDialog>

namespace {

QMessageBox::Icon icon(Question::Kind kind)
{
    switch (kind) {
    case Question::Kind::Warning:
        return QMessageBox::Warning;
    case Question::Kind::Information:
        return QMessageBox::Information;
    case Question::Kind::YesNo:
        break;
    }
    // YesNo breaks out of the switch to here, as would a value outside the enumeration.
    return QMessageBox::Question;
}

// Above the notes kept on top, off the task bar, centred: where the program's messages stand.
std::optional<QString> chosenFile(QFileDialog &dialog)
{
    // Done before exec, since changing a window flag hides a window already on screen.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    skipTaskbarAndPager(&dialog);
    placeAgainOnceShown(&dialog, [&dialog] { return centreOnScreen(&dialog); });
    // Cancelling and accepting with nothing selected both give no value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::unique_ptr<QMessageBox> questionBox(const Question &question)
{
    const bool yesNo = question.kind == Question::Kind::YesNo;
    auto box = std::make_unique<QMessageBox>(icon(question.kind), question.title, question.text,
                                             yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    box->setDefaultButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
    box->setEscapeButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
    box->setObjectName(QStringLiteral("question"));
    // The program has no main window to lean on; the box must not hide behind others.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    skipTaskbarAndPager(box.get());
    // The toolkit centres it as it shows, before the window manager has framed it.
    placeAgainOnceShown(box.get(), [window = box.get()] { return centreOnScreen(window); });
    return box;
}

Answer MessageBoxQuestions::ask(const Question &question)
{
    const auto box = questionBox(question);
    const int button = box->exec();
    // A message with one button answers Ok however it was closed.
    if (question.kind != Question::Kind::YesNo)
        return Answer::Ok;
    // Whatever is not Yes counts as No, Escape and the close button included.
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<QString> MessageBoxQuestions::askSaveFileName(const SaveFileQuestion &question)
{
    QFileDialog dialog(nullptr, QString(), question.preset, question.filter);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    // In this mode the name may be a new one, so the path returned need not exist yet.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return chosenFile(dialog);
}

std::optional<QString> MessageBoxQuestions::askFolder(const FolderQuestion &question)
{
    QFileDialog dialog(nullptr, question.title, question.start);
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    // This option takes effect only in the Directory mode set just before.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenFile(dialog);
}
