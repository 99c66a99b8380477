#include "PluginDescriptor.h"
#include "Dom/JsonObject.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	// The descriptor formats this reader understands.
	constexpr int32 LatestFileVersion = 3;
}

bool FPluginDescriptor::Load(const FString& FileName, FText& OutFailReason)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *FileName))
	{
		OutFailReason = FText::FromString(FString::Printf(TEXT("Failed to open descriptor file '%s'"), *FileName));
		return false;
	}
	return Read(Text, OutFailReason);
}

bool FPluginDescriptor::Read(const FString& Text, FText& OutFailReason)
{
	TSharedPtr<FJsonObject> Object;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) || !Object.IsValid())
	{
		OutFailReason = FText::FromString(TEXT("The descriptor is not a JSON object"));
		return false;
	}
	return Read(*Object, OutFailReason);
}

bool FPluginDescriptor::Read(const FJsonObject& Object, FText& OutFailReason)
{
	int32 FileVersion = 0;
	if (!Object.TryGetNumberField(TEXT("FileVersion"), FileVersion) && !Object.TryGetNumberField(TEXT("PluginFileVersion"), FileVersion))
	{
		OutFailReason = FText::FromString(TEXT("Plugin descriptor file has no 'FileVersion' field"));
		return false;
	}
	if (FileVersion < 1 || FileVersion > LatestFileVersion)
	{
		OutFailReason = FText::FromString(FString::Printf(TEXT("Plugin descriptor file version %d is not supported"), FileVersion));
		return false;
	}

	TArray<FModuleDescriptor> ReadModules;
	const TArray<TSharedPtr<FJsonValue>>* ModuleValues = nullptr;
	if (Object.TryGetArrayField(TEXT("Modules"), ModuleValues))
	{
		for (const TSharedPtr<FJsonValue>& Value : *ModuleValues)
		{
			FText Reason;
			FModuleDescriptor& Module = ReadModules.AddDefaulted_GetRef();
			if (!Value.IsValid() || Value->Type != EJson::Object || !Module.Read(*Value->AsObject(), &Reason))
			{
				OutFailReason = Reason.IsEmpty() ? FText::FromString(TEXT("A 'Modules' entry is not an object")) : Reason;
				return false;
			}
		}
	}

	FPluginDescriptor Result;
	Object.TryGetNumberField(TEXT("Version"), Result.Version);
	Object.TryGetStringField(TEXT("VersionName"), Result.VersionName);
	Object.TryGetStringField(TEXT("FriendlyName"), Result.FriendlyName);
	Object.TryGetStringField(TEXT("Description"), Result.Description);
	Object.TryGetStringField(TEXT("Category"), Result.Category);
	Object.TryGetStringField(TEXT("CreatedBy"), Result.CreatedBy);
	Object.TryGetStringField(TEXT("CreatedByURL"), Result.CreatedByURL);
	Object.TryGetStringField(TEXT("DocsURL"), Result.DocsURL);
	Object.TryGetStringField(TEXT("SupportURL"), Result.SupportURL);
	Object.TryGetStringField(TEXT("EngineVersion"), Result.EngineVersion);
	Object.TryGetBoolField(TEXT("CanContainContent"), Result.bCanContainContent);
	Object.TryGetBoolField(TEXT("IsBetaVersion"), Result.bIsBetaVersion);
	Object.TryGetBoolField(TEXT("IsExperimentalVersion"), Result.bIsExperimentalVersion);
	Object.TryGetBoolField(TEXT("Installed"), Result.bInstalled);
	Result.Modules = MoveTemp(ReadModules);
	*this = MoveTemp(Result);
	return true;
}
