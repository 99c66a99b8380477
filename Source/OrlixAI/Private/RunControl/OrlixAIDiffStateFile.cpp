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

	TSharedRef<FJsonObject> WriteSession(const FOrlixAIModule::FDiffState& State)
	{
		const TSharedRef<FJsonObject> Session = MakeShared<FJsonObject>();
		Session->SetStringField(TEXT("blueprint"), State.BlueprintPath);
		Session->SetStringField(TEXT("graph"), State.GraphName);
		Session->SetBoolField(TEXT("has_pending_diff"), State.bHasPendingDiff);
		Session->SetBoolField(TEXT("can_reapply"), State.bCanReapply);
		if (!State.AddedNodesT3D.IsEmpty())
		{
			Session->SetStringField(TEXT("added_nodes_t3d"), State.AddedNodesT3D);
		}
		TArray<TSharedPtr<FJsonValue>> Guids;
		for (const FGuid& Guid : State.AddedNodeGuids)
		{
			Guids.Add(MakeShared<FJsonValueString>(Guid.ToString(EGuidFormats::Digits)));
		}
		Session->SetArrayField(TEXT("added_node_guids"), Guids);
		TArray<TSharedPtr<FJsonValue>> Names;
		for (const FString& Name : State.AddedNodeNames)
		{
			Names.Add(MakeShared<FJsonValueString>(Name));
		}
		Session->SetArrayField(TEXT("added_node_names"), Names);
		if (!State.PinModifications.IsEmpty())
		{
			TArray<TSharedPtr<FJsonValue>> Modifications;
			for (const FOrlixAIModule::FPinModification& Modification : State.PinModifications)
			{
				const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
				Object->SetStringField(TEXT("node"), Modification.NodeName);
				Object->SetStringField(TEXT("pin"), Modification.PinName);
				Object->SetStringField(TEXT("old"), Modification.OldValue);
				Object->SetStringField(TEXT("new"), Modification.NewValue);
				Modifications.Add(MakeShared<FJsonValueObject>(Object));
			}
			Session->SetArrayField(TEXT("pin_modifications"), Modifications);
		}
		return Session;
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
	const TSharedRef<FJsonObject> Sessions = MakeShared<FJsonObject>();
	for (const TPair<FString, FDiffState>& Entry : DiffStates)
	{
		if (Entry.Value.bHasPendingDiff || Entry.Value.bCanReapply)
		{
			Sessions->SetObjectField(Entry.Key, OrlixAIDiffStateFile::WriteSession(Entry.Value));
		}
	}
	const TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetObjectField(TEXT("sessions"), Sessions);
	FString Text;
	FJsonSerializer::Serialize(Root, TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text));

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
	if (!FFileHelper::LoadFileToString(Text, *GetDiffStateFilePath()))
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
