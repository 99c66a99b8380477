#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"
#include "String/FormatStringSan.h"
#include "Templates/IsArrayOrRefOfTypeByPredicate.h"
#include "Traits/IsCharEncodingCompatibleWith.h"
#include "UObject/NameTypes.h"
#include <type_traits>

namespace UE::Logging::Private
{
	/** What a log site keeps between its lines; the engine's log tracing fills it, and nothing here traces. */
	struct FStaticBasicLogDynamicData
	{
	};

	/** What a log site says every time: its format, where it is written and its verbosity. */
	struct FStaticBasicLogRecord
	{
		const TCHAR* Format = nullptr;
		const ANSICHAR* File = nullptr;
		int32 Line = 0;
		ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
		FStaticBasicLogDynamicData& DynamicData;

		constexpr FStaticBasicLogRecord(const TCHAR* InFormat, const ANSICHAR* InFile, int32 InLine, ELogVerbosity::Type InVerbosity,
			FStaticBasicLogDynamicData& InDynamicData)
			: Format(InFormat)
			, File(InFile)
			, Line(InLine)
			, Verbosity(InVerbosity)
			, DynamicData(InDynamicData)
		{
		}
	};

	/** Formats the site's line from the arguments its format names and sends it to GLog under the category. */
	CORE_API void BasicLog(const FLogCategoryBase& Category, const FStaticBasicLogRecord* Log, ...);
	/** As BasicLog, through GError: the line is logged as fatal and the process stops. */
	CORE_API void BasicFatalLog(const FLogCategoryBase& Category, const FStaticBasicLogRecord* Log, ...);
}

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	extern struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
	{ \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {} \
	} CategoryName;

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	static struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
	{ \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {} \
	} CategoryName;

/** Logs a line formatted printf-style when the category is active at the verbosity; the format is a TEXT("...") literal. */
#define UE_LOG(CategoryName, Verbosity, Format, ...) \
	UE_PRIVATE_LOG(, CategoryName, Verbosity, Format, ##__VA_ARGS__)

/** As UE_LOG, when Condition holds; the condition is evaluated only when the category is active at the verbosity. */
#define UE_CLOG(Condition, CategoryName, Verbosity, Format, ...) \
	UE_PRIVATE_LOG(if (Condition), CategoryName, Verbosity, Format, ##__VA_ARGS__)

// The log macros' common body: the format is checked against the arguments where it is written, the site's record is
// made once, and the arguments go on unformatted to the log function.
#define UE_PRIVATE_LOG(Condition, Category, Verbosity, Format, ...) \
	{ \
		static_assert(std::is_const_v<std::remove_reference_t<decltype(Format)>>, "Formatting string must be a const TCHAR array."); \
		static_assert(TIsArrayOrRefOfTypeByPredicate<decltype(Format), TIsCharEncodingCompatibleWithTCHAR>::Value, "Formatting string must be a TCHAR array."); \
		UE_VALIDATE_FORMAT_STRING(Format, ##__VA_ARGS__); \
		static ::UE::Logging::Private::FStaticBasicLogDynamicData LOG_Dynamic; \
		static constexpr ::UE::Logging::Private::FStaticBasicLogRecord LOG_Static(Format, __builtin_FILE(), __builtin_LINE(), ::ELogVerbosity::Verbosity, LOG_Dynamic); \
		static_assert((::ELogVerbosity::Verbosity & ::ELogVerbosity::VerbosityMask) < ::ELogVerbosity::NumVerbosity && ::ELogVerbosity::Verbosity > 0, "Verbosity must be constant and in range."); \
		if constexpr ((::ELogVerbosity::Verbosity & ::ELogVerbosity::VerbosityMask) == ::ELogVerbosity::Fatal) \
		{ \
			Condition \
			{ \
				::UE::Logging::Private::BasicFatalLog(Category, &LOG_Static, ##__VA_ARGS__); \
			} \
		} \
		else \
		{ \
			if constexpr ((::ELogVerbosity::Verbosity & ::ELogVerbosity::VerbosityMask) <= Category.GetCompileTimeVerbosity()) \
			{ \
				if (!Category.IsSuppressed(::ELogVerbosity::Verbosity)) \
				{ \
					Condition \
					{ \
						::UE::Logging::Private::BasicLog(Category, &LOG_Static, ##__VA_ARGS__); \
					} \
				} \
			} \
		} \
	}
