#include "ModuleDescriptor.h"
#include "Dom/JsonObject.h"

namespace
{
	const TCHAR* const HostTypeNames[] = {TEXT("Runtime"), TEXT("RuntimeNoCommandlet"), TEXT("RuntimeAndProgram"), TEXT("CookedOnly"),
		TEXT("UncookedOnly"), TEXT("Developer"), TEXT("DeveloperTool"), TEXT("Editor"), TEXT("EditorNoCommandlet"), TEXT("EditorAndProgram"),
		TEXT("Program"), TEXT("ServerOnly"), TEXT("ClientOnly"), TEXT("ClientOnlyNoCommandlet")};
	const TCHAR* const LoadingPhaseNames[] = {TEXT("EarliestPossible"), TEXT("PostConfigInit"), TEXT("PostSplashScreen"), TEXT("PreEarlyLoadingScreen"),
		TEXT("PreLoadingScreen"), TEXT("PreDefault"), TEXT("Default"), TEXT("PostDefault"), TEXT("PostEngineInit"), TEXT("None")};

	static_assert(UE_ARRAY_COUNT(HostTypeNames) == EHostType::Max);
	static_assert(UE_ARRAY_COUNT(LoadingPhaseNames) == ELoadingPhase::Max);

	template <SIZE_T Count>
	int32 IndexOfName(const TCHAR* const (&Names)[Count], const TCHAR* Text)
	{
		for (int32 Index = 0; Index < static_cast<int32>(Count); ++Index)
		{
			if (FCString::Stricmp(Names[Index], Text) == 0)
			{
				return Index;
			}
		}
		return static_cast<int32>(Count);
	}
}

EHostType::Type EHostType::FromString(const TCHAR* Text)
{
	return static_cast<Type>(IndexOfName(HostTypeNames, Text));
}

const TCHAR* EHostType::ToString(const Type Value)
{
	return Value >= 0 && Value < Max ? HostTypeNames[Value] : TEXT("");
}

ELoadingPhase::Type ELoadingPhase::FromString(const TCHAR* Text)
{
	return static_cast<Type>(IndexOfName(LoadingPhaseNames, Text));
}

const TCHAR* ELoadingPhase::ToString(const Type Value)
{
	return Value >= 0 && Value < Max ? LoadingPhaseNames[Value] : TEXT("");
}

bool FModuleDescriptor::Read(const FJsonObject& Object, FText* OutFailReason)
{
	const auto Fail = [OutFailReason](const FString& Reason) {
		if (OutFailReason)
		{
			*OutFailReason = FText::FromString(Reason);
		}
		return false;
	};
	FString NameText;
	if (!Object.TryGetStringField(TEXT("Name"), NameText) || NameText.IsEmpty())
	{
		return Fail(TEXT("Found a 'Module' entry with a missing 'Name' field"));
	}
	FString TypeText;
	if (!Object.TryGetStringField(TEXT("Type"), TypeText))
	{
		return Fail(FString::Printf(TEXT("Missing 'Type' field for module '%s'"), *NameText));
	}
	const EHostType::Type ParsedType = EHostType::FromString(*TypeText);
	if (ParsedType == EHostType::Max)
	{
		return Fail(FString::Printf(TEXT("Unknown 'Type' '%s' for module '%s'"), *TypeText, *NameText));
	}
	ELoadingPhase::Type ParsedPhase = ELoadingPhase::Default;
	FString PhaseText;
	if (Object.TryGetStringField(TEXT("LoadingPhase"), PhaseText))
	{
		ParsedPhase = ELoadingPhase::FromString(*PhaseText);
		if (ParsedPhase == ELoadingPhase::Max)
		{
			return Fail(FString::Printf(TEXT("Unknown 'LoadingPhase' '%s' for module '%s'"), *PhaseText, *NameText));
		}
	}
	Name = FName(*NameText);
	Type = ParsedType;
	LoadingPhase = ParsedPhase;
	return true;
}
