#include "platform/messagebox.h"

#include "platform/taskbar.h"

#include <QMessageBox>

Answer MessageBoxQuestions::ask(const Question &question)
{
    const bool yesNo = question.kind == Question::Kind::YesNo;
    QMessageBox box(yesNo ? QMessageBox::Question : QMessageBox::Warning, question.title, question.text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    box.setDefaultButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
    box.setObjectName(QStringLiteral("question"));
    // The program has no main window to lean on; the box must not hide behind others.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    skipTaskbar(&box);
    const int button = box.exec();
    if (!yesNo)
        return Answer::Ok;
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
