// The diff state file: pending and re-appliable reviews kept across editor restarts.

#include "OrlixAIModule.h"

#include "Dom/JsonObject.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "RunControl/OrlixAIDiffGraph.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace OrlixAIDiffStateFile
{
	/** The largest diff state file loaded: it holds the reviewed graphs' snapshots, a few MiB at most. */
	constexpr int64 MaxFileBytes = 256 * 1024 * 1024;

	/** Reads a string member only when it is one: the reader would turn numbers and booleans into text. */
	void ReadStringMember(const FJsonObject& Object, const TCHAR* Name, FString& OutValue)
	{
		if (Object.HasTypedField<EJson::String>(Name))
		{
			OutValue = Object.GetStringField(Name);
		}
	}

	/** Reads a boolean member only when it is one: the reader would take numbers and words as booleans. */
	void ReadBoolMember(const FJsonObject& Object, const TCHAR* Name, bool& OutValue)
	{
		if (Object.HasTypedField<EJson::Boolean>(Name))
		{
			OutValue = Object.GetBoolField(Name);
		}
	}

	using FStateFileWriter = TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>;

	/** Writes a link list under Name when it has any: each link's ends as node GUIDs (32 upper-case digits) and pin names. */
	void WriteLinks(FStateFileWriter& Writer, const TCHAR* Name, const TArray<FOrlixAIModule::FPinLink>& Links)
	{
		if (Links.IsEmpty())
		{
			return;
		}
		Writer.WriteArrayStart(Name);
		for (const FOrlixAIModule::FPinLink& Link : Links)
		{
			Writer.WriteObjectStart();
			Writer.WriteValue(TEXT("output_node"), Link.OutputNodeGuid.ToString(EGuidFormats::Digits));
			Writer.WriteValue(TEXT("output_pin"), Link.OutputPinName);
			Writer.WriteValue(TEXT("input_node"), Link.InputNodeGuid.ToString(EGuidFormats::Digits));
			Writer.WriteValue(TEXT("input_pin"), Link.InputPinName);
			Writer.WriteObjectEnd();
		}
		Writer.WriteArrayEnd();
	}

	/** Reads a link list; an element that is no object, or whose ends are not two GUIDs and two non-empty pin names, is dropped. */
	void ReadLinks(const FJsonObject& Session, const TCHAR* Name, TArray<FOrlixAIModule::FPinLink>& OutLinks)
	{
		const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
		if (!Session.TryGetArrayField(Name, Elements))
		{
			return;
		}
		for (const TSharedPtr<FJsonValue>& Element : *Elements)
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			if (!Element || !Element->TryGetObject(Object) || !Object->IsValid())
			{
				continue;
			}
			FString OutputNode;
			FString InputNode;
			FOrlixAIModule::FPinLink Link;
			ReadStringMember(**Object, TEXT("output_node"), OutputNode);
			ReadStringMember(**Object, TEXT("output_pin"), Link.OutputPinName);
			ReadStringMember(**Object, TEXT("input_node"), InputNode);
			ReadStringMember(**Object, TEXT("input_pin"), Link.InputPinName);
			if (FGuid::Parse(OutputNode, Link.OutputNodeGuid) && FGuid::Parse(InputNode, Link.InputNodeGuid) && !Link.OutputPinName.IsEmpty()
				&& !Link.InputPinName.IsEmpty())
			{
				OutLinks.Add(MoveTemp(Link));
			}
		}
	}

	/**
	 * Writes one session's object straight into the text: the added nodes' text can run to megabytes, and a JSON
	 * value tree would copy it twice more before it is written.
	 */
	void WriteSession(FStateFileWriter& Writer, const FString& SessionId, const FOrlixAIModule::FDiffState& State)
	{
		Writer.WriteObjectStart(SessionId);
		Writer.WriteValue(TEXT("blueprint"), State.BlueprintPath);
		Writer.WriteValue(TEXT("graph"), State.GraphName);
		Writer.WriteValue(TEXT("has_pending_diff"), State.bHasPendingDiff);
		Writer.WriteValue(TEXT("can_reapply"), State.bCanReapply);
		if (!State.AddedNodesT3D.IsEmpty())
		{
			Writer.WriteValue(TEXT("added_nodes_t3d"), State.AddedNodesT3D);
		}
		Writer.WriteArrayStart(TEXT("added_node_guids"));
		for (const FGuid& Guid : State.AddedNodeGuids)
		{
			Writer.WriteValue(Guid.ToString(EGuidFormats::Digits));
		}
		Writer.WriteArrayEnd();
		Writer.WriteArrayStart(TEXT("added_node_names"));
		for (const FString& Name : State.AddedNodeNames)
		{
			Writer.WriteValue(Name);
		}
		Writer.WriteArrayEnd();
		if (!State.PinModifications.IsEmpty())
		{
			Writer.WriteArrayStart(TEXT("pin_modifications"));
			for (const FOrlixAIModule::FPinModification& Modification : State.PinModifications)
			{
				Writer.WriteObjectStart();
				Writer.WriteValue(TEXT("node"), Modification.NodeName);
				Writer.WriteValue(TEXT("pin"), Modification.PinName);
				Writer.WriteValue(TEXT("old"), Modification.OldValue);
				Writer.WriteValue(TEXT("new"), Modification.NewValue);
				Writer.WriteObjectEnd();
			}
			Writer.WriteArrayEnd();
		}
		WriteLinks(Writer, TEXT("broken_links"), State.BrokenLinks);
		WriteLinks(Writer, TEXT("made_links"), State.MadeLinks);
		Writer.WriteObjectEnd();
	}

	/** The state a session object describes; members missing or of another type keep their defaults, bad elements are dropped. */
	FOrlixAIModule::FDiffState ReadSession(const FJsonObject& Session)
	{
		FOrlixAIModule::FDiffState State;
		ReadStringMember(Session, TEXT("blueprint"), State.BlueprintPath);
		ReadStringMember(Session, TEXT("graph"), State.GraphName);
		ReadBoolMember(Session, TEXT("has_pending_diff"), State.bHasPendingDiff);
		ReadBoolMember(Session, TEXT("can_reapply"), State.bCanReapply);
		ReadStringMember(Session, TEXT("added_nodes_t3d"), State.AddedNodesT3D);
		const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
		if (Session.TryGetArrayField(TEXT("added_node_guids"), Elements))
		{
			for (const TSharedPtr<FJsonValue>& Element : *Elements)
			{
				FString Text;
				FGuid Guid;
				if (Element && Element->TryGetString(Text) && FGuid::Parse(Text, Guid))
				{
					State.AddedNodeGuids.Add(Guid);
				}
			}
		}
		if (Session.TryGetArrayField(TEXT("added_node_names"), Elements))
		{
			for (const TSharedPtr<FJsonValue>& Element : *Elements)
			{
				FString Text;
				if (Element && Element->TryGetString(Text))
				{
					State.AddedNodeNames.Add(Text);
				}
			}
		}
		if (Session.TryGetArrayField(TEXT("pin_modifications"), Elements))
		{
			for (const TSharedPtr<FJsonValue>& Element : *Elements)
			{
				const TSharedPtr<FJsonObject>* Object = nullptr;
				if (Element && Element->TryGetObject(Object) && Object->IsValid())
				{
					FOrlixAIModule::FPinModification& Modification = State.PinModifications.AddDefaulted_GetRef();
					ReadStringMember(**Object, TEXT("node"), Modification.NodeName);
					ReadStringMember(**Object, TEXT("pin"), Modification.PinName);
					ReadStringMember(**Object, TEXT("old"), Modification.OldValue);
					ReadStringMember(**Object, TEXT("new"), Modification.NewValue);
				}
			}
		}
		ReadLinks(Session, TEXT("broken_links"), State.BrokenLinks);
		ReadLinks(Session, TEXT("made_links"), State.MadeLinks);
		return State;
	}

	/**
	 * A pending state keeps only the added nodes still in its graph (the user may have deleted them while the editor
	 * was closed); with none left it no longer asks for an answer. A graph that does not resolve leaves it as read.
	 */
	void DropVanishedNodes(FOrlixAIModule::FDiffState& State)
	{
		if (!State.bHasPendingDiff || State.BlueprintPath.IsEmpty())
		{
			return;
		}
		const UEdGraph* Graph = OrlixAIDiffGraph::FindStateGraph(State);
		if (!Graph)
		{
			return;
		}
		TSet<FGuid> Present;
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (Node)
			{
				Present.Add(Node->NodeGuid);
			}
		}
		State.AddedNodeGuids.RemoveAll([&Present](const FGuid& Guid) { return !Present.Contains(Guid); });
		if (State.AddedNodeGuids.IsEmpty())
		{
			State.bHasPendingDiff = false;
		}
	}
}

FString FOrlixAIModule::GetDiffStateFilePath()
{
	return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OrlixAI"), TEXT("diff_state.json"));
}

void FOrlixAIModule::SaveDiffStates()
{
	FString Text;
	const TSharedRef<OrlixAIDiffStateFile::FStateFileWriter> Writer = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text);
	Writer->WriteObjectStart();
	Writer->WriteObjectStart(TEXT("sessions"));
	for (const TPair<FString, FDiffState>& Entry : DiffStates)
	{
		if (Entry.Value.bHasPendingDiff || Entry.Value.bCanReapply)
		{
			OrlixAIDiffStateFile::WriteSession(*Writer, Entry.Key, Entry.Value);
		}
	}
	Writer->WriteObjectEnd();
	Writer->WriteObjectEnd();
	Writer->Close();

	// Replaced atomically: a crash mid-write must not lose the reviews the file already held.
	const FString Path = GetDiffStateFilePath();
	const bool bSaved = IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true)
		&& OrlixAIFileUtils::SaveStringAtomically(Text, Path, OrlixAIFileUtils::ETextEncoding::Utf8WithoutBom, false);
	if (!bSaved)
	{
		UE_LOG(LogOrlixAI, Warning, TEXT("Failed to write diff states to %s"), *Path);
	}
}

void FOrlixAIModule::LoadDiffStates()
{
	FString Text;
	if (!OrlixAIFileUtils::LoadFileToStringWithin(Text, GetDiffStateFilePath(), OrlixAIDiffStateFile::MaxFileBytes))
	{
		return;
	}
	TSharedPtr<FJsonObject> Root;
	const TSharedPtr<FJsonObject>* Sessions = nullptr;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) || !Root.IsValid()
		|| !Root->TryGetObjectField(TEXT("sessions"), Sessions) || !Sessions->IsValid())
	{
		return;
	}
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : (*Sessions)->Values)
	{
		const TSharedPtr<FJsonObject>* Session = nullptr;
		if (!Member.Value || !Member.Value->TryGetObject(Session) || !Session->IsValid())
		{
			continue;
		}
		FDiffState State = OrlixAIDiffStateFile::ReadSession(**Session);
		OrlixAIDiffStateFile::DropVanishedNodes(State);
		// Replaces an entry of the same id in any letter case.
		DiffStates.Add(Member.Key, MoveTemp(State));
	}
	UE_LOG(LogOrlixAI, Log, TEXT("Loaded diff states for %d sessions"), DiffStates.Num());
}
