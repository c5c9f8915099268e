#pragma once

// The reasons a composer back-end reports, with the values of EmailComposer::Reason.
namespace ReasonType {
enum Reason {
    InValidAttachment = 0,
    AttachmentFileNotFound = 1,
    MailClientOpenFailed = 2,
    MailServiceNotConfigured = 3,
    PlatformNotSupported = 4,
    SendFailed = 5,
    SaveFailed = 6,
    Cancelled = 7,
};
}
