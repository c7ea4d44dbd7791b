#include "feedback/MailProgram.h"

namespace fw::feedback {

std::vector<std::string> XdgEmailArguments(const MailProgramRequest& request) {
    std::vector<std::string> args{"xdg-email",     "--utf8", "--subject",
                                  request.subject, "--body", request.body};
    if (!request.attachment.empty()) {
        args.push_back("--attach");
        args.push_back(request.attachment);
    }
    args.push_back(request.recipient);
    return args;
}

} // namespace fw::feedback
