#pragma once

#include "core/questions.h"

#include <QMessageBox>
#include <memory>

// The message box that asks a question: its icon and buttons by the question's kind.
// Enter presses its default button and Escape its No (or its only button).
std::unique_ptr<QMessageBox> questionBox(const Question &question);

// Questions answered by the user in a message box or the save dialog.
class MessageBoxQuestions final : public Questions
{
public:
    Answer ask(const Question &question) override;
    std::optional<QString> askSaveFileName(const SaveFileQuestion &question) override;
    std::optional<QString> askFolder(const FolderQuestion &question) override;
};
