#pragma once

#include "CoreMinimal.h"

/**
 * The plug-in's configuration payloads (prompts, tool schemas, the panel's page) by file name: from the
 * copy compiled into this build when it has one, else from the file on disk that the caller names.
 */
namespace OrlixAIEmbeddedConfig
{
	ORLIXAI_API bool IsEmbedded();

	/** True with the payload's text in OutContent when the build carries FileName; else OutContent is untouched. */
	ORLIXAI_API bool TryLoadEmbedded(const FString& FileName, FString& OutContent);

	/** The built-in payload when there is one, else the text of DiskPath. */
	ORLIXAI_API bool LoadConfigFile(const FString& FileName, const FString& DiskPath, FString& OutContent);
}
