#pragma once
// Running the form submissions of eBook pages: the submitted answers are decoded, kept on
// the submission stack, and used by the action the form names: printed or shown in a
// filled-in template page, saved as a feedback file, or mailed. The main window owns one
// FormActions and hands it every form submission whose action URL IsFormActionUrl.
//
// An action that fails (or that the reader cancels) leaves the stack as it was before
// the submission and shows no next page; a "C" action empties the stack only when it has
// done its work. An invalid card number stops the action before anything else happens.

#include "content/ContentServer.h"
#include "feedback/FeedbackShell.h"
#include "feedback/FormAction.h"
#include "feedback/SubmissionStack.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw::feedback {

// The special field whose value must be a valid card number.
inline constexpr std::string_view kCardField = "VALIDCREDITCARD";

class FormActions {
public:
    // Pages of print and generate actions come from `server` (the window's server in the
    // program), which fills them in while the action runs.
    FormActions(FeedbackShell& shell, content::ContentServer& server);

    // Runs the submission posted to `url` (the action URL as the navigation rules have
    // normalised it) with the posted urlencoded text. Returns the page to show next, in
    // the form's folder, or nothing. Nothing is thrown: failures are shown through the
    // shell.
    std::optional<PageTarget> Run(std::string_view url, std::string_view posted);

    const SubmissionStack& Stack() const { return stack_; }

private:
    enum class Outcome { Done, Stopped };

    Outcome Perform(FormAction& action, const std::string& folder, std::vector<std::string> fields);
    bool StackStep(FormAction& action, std::vector<std::string> fields);
    Outcome ProducePage(const FormAction& action, const std::string& folder, bool print);
    Outcome SaveFile(const FormAction& action);
    Outcome SendSmtpMail(const FormAction& action);
    Outcome HandToMailProgram(const FormAction& action);

    std::vector<std::string> Variables();

    FeedbackShell& shell_;
    content::ContentServer& server_;
    SubmissionStack stack_;
};

} // namespace fw::feedback
