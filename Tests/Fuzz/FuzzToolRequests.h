#pragma once

// What the in-process tool fuzz targets share: the editor and plug-in on a throw-away copy of the sample project,
// a byte reader that builds requests from the input, the batch of operations, and the reply envelope check.
#include "CoreMinimal.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "FuzzEditorModules.h"
#include "Misc/Paths.h"
#include "OrlixAIModule.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

/** Reads the input a byte at a time; past its end every read is zero. */
struct FFuzzByteReader
{
	const uint8_t* Data;
	size_t Size;
	size_t Offset = 0;

	uint8 Byte() { return Offset < Size ? Data[Offset++] : 0; }
	bool AtEnd() const { return Offset >= Size; }
	template <size_t N>
	const TCHAR* Pick(const TCHAR* const (&Items)[N]) { return Items[Byte() % N]; }
};

/**
 * Copies the sample project to a new temporary folder (so that saving touches nothing in the checkout), with a home
 * folder inside it (the module's start-up keeps the machine id and sign-in there), loads the editor modules and the
 * asset registry on it, and starts the plug-in's module: the handlers run in process, as the agent runs them; a tool
 * server that finds its port taken just logs.
 */
inline FOrlixAIModule* StartFuzzModuleOnSampleProjectCopy()
{
	char Template[] = "/tmp/orlix-fuzz-project-XXXXXX";
	const std::filesystem::path Project = mkdtemp(Template);
	std::filesystem::copy(ORLIX_SOURCE_DIR "/Samples/DemoProject", Project, std::filesystem::copy_options::recursive);
	FPaths::SetProjectFilePath(UTF8_TO_TCHAR((Project / "DemoProject.uproject").c_str()));
	std::filesystem::create_directory(Project / "Home");
	setenv("HOME", (Project / "Home").c_str(), 1);
	LoadEditorModulesBesideFuzzer();
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	FOrlixAIModule* Module = new FOrlixAIModule();
	Module->StartupModule();
	return Module;
}

/** The reply is a JSON envelope with a boolean "success", bare or inside the tool error tags. */
inline bool IsFuzzReplyEnvelope(const FString& Reply)
{
	FString Json = Reply;
	if (Json.StartsWith(TEXT("<tool_use_error>")))
	{
		Json = Json.Mid(16, Json.Len() - 16 - 17);
	}
	TSharedPtr<FJsonObject> Envelope;
	return FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Json), Envelope) && Envelope.IsValid() && Envelope->HasTypedField<EJson::Boolean>(TEXT("success"));
}

/**
 * Up to MaxOperations entries of an "operations" array: one in sixteen is a stray value (MakeStrayValue()) in place
 * of an operation object; the others name an action and up to four fields, each valued by MakeFieldValue(Field).
 */
template <size_t ActionCount, size_t FieldCount, typename FStrayValueMaker, typename FFieldValueMaker>
TArray<TSharedPtr<FJsonValue>> MakeFuzzOperations(FFuzzByteReader& Input, int32 MaxOperations, const TCHAR* const (&Actions)[ActionCount],
	const TCHAR* const (&Fields)[FieldCount], FStrayValueMaker&& MakeStrayValue, FFieldValueMaker&& MakeFieldValue)
{
	TArray<TSharedPtr<FJsonValue>> Operations;
	while (!Input.AtEnd() && Operations.Num() < MaxOperations)
	{
		if (Input.Byte() % 16 == 0)
		{
			Operations.Add(MakeStrayValue());
			continue;
		}
		TSharedRef<FJsonObject> Operation = MakeShared<FJsonObject>();
		Operation->SetStringField(TEXT("action"), Input.Pick(Actions));
		for (int32 Count = Input.Byte() % 5; Count > 0; --Count)
		{
			const FString Field = Input.Pick(Fields);
			Operation->SetField(Field, MakeFieldValue(Field));
		}
		Operations.Add(MakeShared<FJsonValueObject>(Operation));
	}
	return Operations;
}
