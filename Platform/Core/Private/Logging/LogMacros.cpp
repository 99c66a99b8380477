/*
 * Formats a log record's variadic arguments into one line and hands it, with the record's
 * verbosity and category name, to GLog for ordinary records or GError for fatal ones.
 */
#include "Logging/LogMacros.h"
#include "CoreGlobals.h"
#include "Misc/OutputDeviceError.h"
#include "Misc/OutputDeviceRedirector.h"
#include "String/FormatVarArgs.h"
#include <cstdarg>

namespace UE::Logging::Private
{
	namespace
	{
		// Args counts as spent afterwards; the variadic caller that started it must end it.
		void SendLine(FOutputDevice& Device, const FLogCategoryBase& Category, const FStaticBasicLogRecord* Log, va_list Args)
		{
			const FString Line = UE::Core::Private::FormatVarArgs(Log->Format, Args);
			Device.Serialize(*Line, Log->Verbosity, Category.GetCategoryName());
		}
	}

	void BasicLog(const FLogCategoryBase& Category, const FStaticBasicLogRecord* Log, ...)
	{
		va_list Args;
		va_start(Args, Log);
		SendLine(*GLog, Category, Log, Args);
		va_end(Args);
	}

	void BasicFatalLog(const FLogCategoryBase& Category, const FStaticBasicLogRecord* Log, ...)
	{
		va_list Args;
		va_start(Args, Log);
		SendLine(*GError, Category, Log, Args);
		va_end(Args);
	}
}
