// The archive reader's exception classes. Each derives directly from the
// platform's base exception; list and index errors use EListError.
#pragma once
#include "platform/services/Exceptions.h"

namespace qz {

QZ_DECLARE_EXCEPTION(EBadZipFile, Exception);              // "Not a valid zip file!"
QZ_DECLARE_EXCEPTION(EIncompleteZip, Exception);           // "Incomplete Zip File"
QZ_DECLARE_EXCEPTION(EFatalUnzipError, Exception);         // "Premature end of file reached"
QZ_DECLARE_EXCEPTION(EUserCanceled, Exception);            // "User Aborted Operation", ...
QZ_DECLARE_EXCEPTION(EBiggerThanUncompressed, Exception);  // "File is larger than uncompressed size!"
// An output file that took fewer bytes than it was given (a full disk): the
// member is skipped, the other members go on.
QZ_DECLARE_EXCEPTION(EWriteError, EStreamError);

}  // namespace qz
