// The run's prompts and tool schemas, and the tools array of each request.

#include "OrlixAIAgent.h"

#include "Agent/OrlixAIAgentJson.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "OrlixAIEmbeddedConfig.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	/** The plug-in's Config folder, where the payloads lie when the build carries none. */
	FString ConfigFilesFolder()
	{
		// Without the registered plug-in the path falls back to a bare relative "Config", so the
		// loads below still get a usable path string and report their own failure.
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OrlixAI"));
		return Plugin.IsValid() ? FPaths::Combine(Plugin->GetBaseDir(), TEXT("Config")) : FString(TEXT("Config"));
	}

	// The return value and bOutLoaded answer different questions. False with bOutLoaded true means
	// the text was read but did not parse as a JSON array; false with bOutLoaded false means no
	// text was read. LoadConfigFiles logs only in the second case.
	bool ConfigFilesLoadArray(const FString& Folder, const TCHAR* FileName, TArray<TSharedPtr<FJsonValue>>& OutArray, bool& bOutLoaded)
	{
		FString Text;
		bOutLoaded = OrlixAIEmbeddedConfig::LoadConfigFile(FileName, FPaths::Combine(Folder, FileName), Text);
		return bOutLoaded && FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), OutArray);
	}

	FString ConfigFilesToolName(const TSharedPtr<FJsonValue>& Tool)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		FString Name;
		// TryGetStringField also converts numbers and booleans to text, so the type is checked
		// first. A null entry, a non-object or a name that is not a string gives an empty result,
		// which LoadConfigFiles takes as a sign to skip the tool.
		if (Tool.IsValid() && Tool->TryGetObject(Object) && (*Object)->HasTypedField<EJson::String>(TEXT("name")))
		{
			(*Object)->TryGetStringField(TEXT("name"), Name);
		}
		return Name;
	}
}

// Fills the system prompt, the compact prompt, the core tools and the map of extended schemas. The
// order matters for SystemPrompt: the base text is loaded first, and the extra parts and the
// project context are then appended to it.
void FOrlixAIAgent::LoadConfigFiles()
{
	// The flag is set at the end whether or not each file was found, so a later call neither
	// appends the prompt parts twice nor tries a failed file again.
	if (bConfigLoaded)
	{
		return;
	}
	const FString Folder = ConfigFilesFolder();
	const FString SystemPromptPath = FPaths::Combine(Folder, TEXT("system_prompt.txt"));
	if (!OrlixAIEmbeddedConfig::LoadConfigFile(TEXT("system_prompt.txt"), SystemPromptPath, SystemPrompt))
	{
		UE_LOG(LogOrlixAIAgent, Error, TEXT("Failed to load system prompt from %s"), *SystemPromptPath);
	}
	// Both parts are optional: one that does not load is passed over without a log entry.
	for (const TCHAR* Part : {TEXT("system_prompt_errors.txt"), TEXT("system_prompt_tips.txt")})
	{
		FString Text;
		if (OrlixAIEmbeddedConfig::LoadConfigFile(Part, FPaths::Combine(Folder, Part), Text))
		{
			SystemPrompt += TEXT("\n\n") + Text;
		}
	}
	const FString CompactPromptPath = FPaths::Combine(Folder, TEXT("compact_prompt.txt"));
	if (!OrlixAIEmbeddedConfig::LoadConfigFile(TEXT("compact_prompt.txt"), CompactPromptPath, CompactPrompt))
	{
		UE_LOG(LogOrlixAIAgent, Warning, TEXT("Failed to load compact prompt from %s"), *CompactPromptPath);
	}
	// The first candidate that loads wins and ends the search. A project holding both AGENTS.md
	// and CLAUDE.md contributes only AGENTS.md.
	for (const TCHAR* Candidate : {TEXT("ORLIX.md"), TEXT("AGENTS.md"), TEXT("CLAUDE.md"), TEXT("GEMINI.md"), TEXT("ORLIXAI.md")})
	{
		FString Context;
		if (OrlixAIFileUtils::LoadFileToStringWithin(Context, FPaths::Combine(FPaths::ProjectDir(), Candidate), OrlixAIFileUtils::MaxTextFileBytes))
		{
			SystemPrompt += TEXT("\n\n## Project Context\n") + Context;
			UE_LOG(LogOrlixAIAgent, Log, TEXT("Loaded project context from %s"), Candidate);
			break;
		}
	}

	bool bLoaded = false;
	const FString CoreToolsPath = FPaths::Combine(Folder, TEXT("tools_core.json"));
	if (!ConfigFilesLoadArray(Folder, TEXT("tools_core.json"), CoreTools, bLoaded))
	{
		// Drops whatever a failed parse may have left behind, so the core list is either a fully
		// parsed array or empty.
		CoreTools.Empty();
		if (!bLoaded)
		{
			UE_LOG(LogOrlixAIAgent, Error, TEXT("Failed to load core tools from %s"), *CoreToolsPath);
		}
	}

	struct FOptionalToolFile
	{
		const TCHAR* FileName;
		const TCHAR* Kind;
	};
	const FOptionalToolFile OptionalFiles[] = {{TEXT("tools_extended.json"), TEXT("extended")}, {TEXT("tools_project.json"), TEXT("project")},
		{TEXT("tools_material.json"), TEXT("material")}, {TEXT("tools_widget.json"), TEXT("widget")}, {TEXT("tools_discovery.json"), TEXT("discovery")}};
	for (const FOptionalToolFile& File : OptionalFiles)
	{
		TArray<TSharedPtr<FJsonValue>> Tools;
		if (!ConfigFilesLoadArray(Folder, File.FileName, Tools, bLoaded))
		{
			// A missing optional file is normal; only the extended one leaves a note in the log.
			if (!bLoaded && FCString::Strcmp(File.FileName, TEXT("tools_extended.json")) == 0)
			{
				UE_LOG(LogOrlixAIAgent, Log, TEXT("No extended tools file found at %s (this is OK)"), *FPaths::Combine(Folder, File.FileName));
			}
			continue;
		}
		for (const TSharedPtr<FJsonValue>& Tool : Tools)
		{
			const FString Name = ConfigFilesToolName(Tool);
			if (!Name.IsEmpty())
			{
				// Adding replaces an entry with the same name, and FString keys ignore case. The
				// order of OptionalFiles therefore decides which definition survives when two
				// files share a tool name.
				ExtendedToolSchemas.Add(Name, Tool);
				UE_LOG(LogOrlixAIAgent, Verbose, TEXT("Registered %s tool: %s"), File.Kind, *Name);
			}
		}
	}
	bConfigLoaded = true;
}

// Discovery is read back from the conversation: each discover_tools call in an assistant message
// names one tool. A name outside KnownToolNames is ignored, so a tool the model made up is not
// activated, and repeated requests collapse in the set.
TSet<FString> FOrlixAIAgent::ExtractDiscoveredToolNames(const TArray<TSharedPtr<FJsonValue>>& Messages, const TSet<FString>& KnownToolNames)
{
	TSet<FString> Names;
	for (const TSharedPtr<FJsonValue>& Message : Messages)
	{
		if (!OrlixAIAgentJson::IsMessageOfRole(Message, TEXT("assistant")))
		{
			continue;
		}
		const TArray<TSharedPtr<FJsonValue>>* Content = OrlixAIAgentJson::GetContentArray(Message);
		if (!Content)
		{
			continue;
		}
		for (const TSharedPtr<FJsonValue>& Block : *Content)
		{
			if (!OrlixAIAgentJson::GetBlockType(Block).Equals(TEXT("tool_use"), ESearchCase::IgnoreCase))
			{
				continue;
			}
			const TSharedPtr<FJsonObject>& BlockObject = Block->AsObject();
			FString ToolName;
			const TSharedPtr<FJsonObject>* Input = nullptr;
			FString Requested;
			// The order of the tests matters, because Input may be dereferenced only after
			// TryGetObjectField has set it.
			if (BlockObject->TryGetStringField(TEXT("name"), ToolName) && ToolName.Equals(TEXT("discover_tools"), ESearchCase::IgnoreCase)
				&& BlockObject->TryGetObjectField(TEXT("input"), Input) && (*Input)->TryGetStringField(TEXT("tool_name"), Requested) && !Requested.IsEmpty()
				&& KnownToolNames.Contains(Requested))
			{
				Names.Add(Requested);
			}
		}
	}
	return Names;
}

TSet<FString> FOrlixAIAgent::ExtractDiscoveredToolNames(const TArray<TSharedPtr<FJsonValue>>& Messages) const
{
	TSet<FString> Known;
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Entry : ExtendedToolSchemas)
	{
		Known.Add(Entry.Key);
	}
	return ExtractDiscoveredToolNames(Messages, Known);
}

// Rebuilds ActiveTools from scratch: the core tools, then the tools discovered in the messages,
// then those known only from DiscoveredToolOrder.
void FOrlixAIAgent::ComposeToolsArray(const TArray<TSharedPtr<FJsonValue>>& Messages)
{
	// This copies pointers, not schemas. The cache_control edits below therefore change the same
	// JSON objects that CoreTools and ExtendedToolSchemas hold.
	ActiveTools = CoreTools;
	TArray<FString> Discovered = ExtractDiscoveredToolNames(Messages).Array();
	// Keeps a listed tool on offer when the messages no longer show its discover_tools call, for
	// instance after TrimConversation has replaced those turns with a summary.
	for (const FString& Name : DiscoveredToolOrder)
	{
		if (!Discovered.ContainsByPredicate([&Name](const FString& Known) { return Known.Equals(Name, ESearchCase::IgnoreCase); }))
		{
			Discovered.Add(Name);
		}
	}
	for (const FString& Name : Discovered)
	{
		if (const TSharedPtr<FJsonValue>* Definition = ExtendedToolSchemas.Find(Name))
		{
			ActiveTools.Add(*Definition);
		}
	}
	// The schema objects outlive one request, so marks from the previous one are still on them. If
	// a core tool was last before and a discovered tool is last now, both would carry a mark
	// without this sweep.
	for (const TSharedPtr<FJsonValue>& Tool : ActiveTools)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (Tool.IsValid() && Tool->TryGetObject(Object))
		{
			(*Object)->RemoveField(TEXT("cache_control"));
		}
	}
	// A cache mark covers the prompt up to and including the marked block, so one mark on the last
	// tool covers the whole array. It has to be set after the sweep above.
	const TSharedPtr<FJsonObject>* LastTool = nullptr;
	if (!ActiveTools.IsEmpty() && ActiveTools.Last().IsValid() && ActiveTools.Last()->TryGetObject(LastTool))
	{
		TSharedPtr<FJsonObject> Mark = MakeShared<FJsonObject>();
		Mark->SetStringField(TEXT("type"), TEXT("ephemeral"));
		(*LastTool)->SetObjectField(TEXT("cache_control"), Mark);
	}
	if (!Discovered.IsEmpty())
	{
		UE_LOG(LogOrlixAIAgent, Log, TEXT("Active tools: %d core + %d discovered"), CoreTools.Num(), Discovered.Num());
	}
}
