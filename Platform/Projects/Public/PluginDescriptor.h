#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"

class FJsonObject;

// The contents of a ".uplugin" file that the editor reads.
struct FPluginDescriptor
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
	PROJECTS_API bool Load(const FString& FileName, FText& OutFailReason);
	PROJECTS_API bool Read(const FString& Text, FText& OutFailReason);
	PROJECTS_API bool Read(const FJsonObject& Object, FText& OutFailReason);
};
