#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

/**
 * The text of a saved plan: its file-name slug, its file name, its Markdown and the "plan_ready" event object.
 * Stateless; writes nothing (exit_plan_mode writes the file).
 */
class FOrlixAIPlanFile
{
public:
	/** ASCII letters (lower-cased) and digits, each run of other characters one "_" between them; "plan" when none is left. */
	static FString Slugify(const FString& Title);
	/** "<slug>_<hash>.plan.md". */
	static FString MakeFileName(const FString& Slug, const FString& Hash);
	/** Front matter, title heading, description, to-do checklist and the plan body, joined by line feeds. */
	static FString BuildMarkdown(const FString& Title, const FString& Description, const FString& Body, const TArray<TSharedPtr<FJsonValue>>& Todos,
		const FString& Slug, const FString& Created);
	static TSharedPtr<FJsonObject> BuildPlanReadyEvent(const FString& Title, const FString& Description, const FString& Body,
		const TArray<TSharedPtr<FJsonValue>>& Todos, const FString& FilePath, const FString& Slug);
};
