#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"

class FJsonObject;

// The contents of a ".uplugin" file that the editor reads.
struct PROJECTS_API FPluginDescriptor
{
	int32 Version = 0;
	FString VersionName;
	FString FriendlyName;
	FString Description;
	FString Category;
	FString CreatedBy;
	FString CreatedByURL;
	FString DocsURL;
	FString SupportURL;
	FString EngineVersion;
	TArray<FModuleDescriptor> Modules;
	bool bCanContainContent = false;
	bool bIsBetaVersion = false;
	bool bIsExperimentalVersion = false;
	bool bInstalled = false;

	// False with a reason when the file cannot be read, is not a JSON object, has no supported
	// "FileVersion", or has a malformed module entry.
	bool Load(const FString& FileName, FText& OutFailReason);
	bool Read(const FString& Text, FText& OutFailReason);
	bool Read(const FJsonObject& Object, FText& OutFailReason);
};
