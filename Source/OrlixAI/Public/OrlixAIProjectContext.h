#pragma once

#include "CoreMinimal.h"

// The project's agent-instruction file: the first of "ORLIX.md", "AGENTS.md", "CLAUDE.md",
// "GEMINI.md", "ORLIXAI.md" in the project folder. "/init" creates "AGENTS.md" from the other agent
// tools' rule files found in the project, or from a starter template; "/import" appends the rule
// files the user picked to the existing "ORLIX.md" or "AGENTS.md", or creates "AGENTS.md".
//
// Rule files are read only when they are regular files inside the project folder and at most 1 MiB
// (a project from elsewhere cannot pull outside files into the prompt). The instruction file is
// written through a temporary file and a rename, and an existing one that cannot be read is never
// replaced. Stateless; called on the game thread by the panel's script bridge.
class ORLIXAI_API FOrlixAIProjectContext
{
public:
	enum class EInitStatus : uint8
	{
		Exists = 0,
		Imported = 1,
		Created = 2,
		Failed = 3,
	};

	struct FScanResult
	{
		// The first instruction file that exists, or empty.
		FString ContextFile;
		// Ids of the single rule files, then of the rule folders ("path/"), in table order.
		TArray<FString> Importable;
	};

	struct FInitResult
	{
		EInitStatus Status = EInitStatus::Failed;
		// Absolute path of the file that is or would be written.
		FString Target;
		// Ids of the sources whose sections were written, in the order written.
		TArray<FString> ImportedFrom;
		FString Message;
	};

	// One candidate offered by "/import".
	struct FDetectedSource
	{
		FString Id;
		FString Label;
		bool bIsDir = false;
	};

	static FScanResult ScanProjectRoot(const FString& ProjectDir);
	// "ORLIX.md" when it exists, else "AGENTS.md" when it exists, else empty.
	static FString FindExistingTarget(const FString& ProjectDir);
	static FString BuildTemplate();
	static bool TryImportSingleFile(const FString& ProjectDir, const FString& RelativePath, const FString& Label, FString& OutSection);
	static bool TryImportRulesDir(const FString& ProjectDir, const FString& RelativeDir, const FString& Label, FString& OutSection);
	static FInitResult InitProjectContext(const FString& ProjectDir);
	static FString InitResultToJson(const FInitResult& Result);
	static FString StatusToJson(const FScanResult& Scan, bool bOnboardingDismissed);

	static TArray<FDetectedSource> DetectSources(const FString& ProjectDir);
	static FString SourcesToJson(const TArray<FDetectedSource>& Sources, const FString& ExistingTarget, bool bOnboardingDismissed);
	static FInitResult ImportSelected(const FString& ProjectDir, const TArray<FString>& SelectedIds);
};
