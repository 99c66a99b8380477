#pragma once

#include "CoreMinimal.h"

class FJsonObject;

// Where a module may load.
namespace EHostType
{
	enum Type
	{
		Runtime,
		RuntimeNoCommandlet,
		RuntimeAndProgram,
		CookedOnly,
		UncookedOnly,
		Developer,
		DeveloperTool,
		Editor,
		EditorNoCommandlet,
		EditorAndProgram,
		Program,
		ServerOnly,
		ClientOnly,
		ClientOnlyNoCommandlet,
		Max
	};

	// Max for an unknown name.
	PROJECTS_API Type FromString(const TCHAR* Text);
	PROJECTS_API const TCHAR* ToString(const Type Value);
}

// When, in the start-up of the editor, a module loads.
namespace ELoadingPhase
{
	enum Type
	{
		EarliestPossible,
		PostConfigInit,
		PostSplashScreen,
		PreEarlyLoadingScreen,
		PreLoadingScreen,
		PreDefault,
		Default,
		PostDefault,
		PostEngineInit,
		None,
		Max
	};

	// Max for an unknown name.
	PROJECTS_API Type FromString(const TCHAR* Text);
	PROJECTS_API const TCHAR* ToString(const Type Value);
}

// One entry of a descriptor's "Modules" list.
struct FModuleDescriptor
{
	FName Name;
	EHostType::Type Type = EHostType::Runtime;
	ELoadingPhase::Type LoadingPhase = ELoadingPhase::Default;

	// Reads "Name", "Type" and the optional "LoadingPhase"; false with a reason when one is missing or unknown.
	PROJECTS_API bool Read(const FJsonObject& Object, FText* OutFailReason = nullptr);
};
