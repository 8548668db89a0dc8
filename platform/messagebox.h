#pragma once

#include "core/questions.h"

// Questions answered by the user in a message box or the save dialog.
class MessageBoxQuestions final : public Questions
{
public:
    Answer ask(const Question &question) override;
    std::optional<QString> askSaveFileName(const SaveFileQuestion &question) override;
};
