/*
 * Holds a category's name with two limits: one tested at run time for each line, and one fixed at
 * compile time, which the template takes as an argument and passes on to the base.
 */
#pragma once

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

using FLogCategoryName = FName;

// A log category: its name and the verbosity above which its lines are dropped.
struct FLogCategoryBase
{
	CORE_API FLogCategoryBase(const FLogCategoryName& CategoryName, ELogVerbosity::Type DefaultVerbosity, ELogVerbosity::Type CompileTimeVerbosity);

	FORCEINLINE constexpr bool IsSuppressed(ELogVerbosity::Type VerbosityLevel) const
	{
		// The mask leaves only the level to compare. A level equal to the category's is kept; a
		// numerically higher one is suppressed.
		return !((VerbosityLevel & ELogVerbosity::VerbosityMask) <= Verbosity);
	}
	inline constexpr const FLogCategoryName& GetCategoryName() const { return CategoryName; }
	inline constexpr ELogVerbosity::Type GetVerbosity() const { return Verbosity; }
	CORE_API void SetVerbosity(ELogVerbosity::Type Verbosity);
	inline constexpr ELogVerbosity::Type GetCompileTimeVerbosity() const { return CompileTimeVerbosity; }

private:
	ELogVerbosity::Type Verbosity;
	const ELogVerbosity::Type CompileTimeVerbosity;
	const FLogCategoryName CategoryName;
};

template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;

	// Hides the base's version, which reads a member. This one reads a static constant, so the log
	// macro can call it in if constexpr on a category that is no constant itself.
	inline constexpr ELogVerbosity::Type GetCompileTimeVerbosity() const { return CompileTimeVerbosity; }

	FORCEINLINE FLogCategory(const FLogCategoryName& InCategoryName)
		: FLogCategoryBase(InCategoryName, InDefaultVerbosity, CompileTimeVerbosity)
	{
	}
};
