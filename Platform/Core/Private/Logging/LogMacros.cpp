#include "Logging/LogMacros.h"
#include "CoreGlobals.h"
#include "Misc/OutputDeviceError.h"
#include "Misc/OutputDeviceRedirector.h"
#include "String/FormatVarArgs.h"
#include <cstdarg>

namespace UE::Logging::Private
{
	void BasicLog(const FLogCategoryBase& Category, const FStaticBasicLogRecord* Log, ...)
	{
		va_list Args;
		va_start(Args, Log);
		const FString Line = UE::Core::Private::FormatVarArgs(Log->Format, Args);
		va_end(Args);
		GLog->Serialize(*Line, Log->Verbosity, Category.GetCategoryName());
	}

	void BasicFatalLog(const FLogCategoryBase& Category, const FStaticBasicLogRecord* Log, ...)
	{
		va_list Args;
		va_start(Args, Log);
		const FString Line = UE::Core::Private::FormatVarArgs(Log->Format, Args);
		va_end(Args);
		GError->Serialize(*Line, Log->Verbosity, Category.GetCategoryName());
	}
}
