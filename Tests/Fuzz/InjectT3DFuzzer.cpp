// Feeds arbitrary bytes, read as UTF-8, to the import tool as its "t3d": the text is prepared, imported, filtered,
// wired, placed and compiled into the event graph of a fixture Blueprint (under "/Temp/", so it is never saved).
// Nothing may crash, hang or read out of bounds, and whenever the call made an undo step, one undo gives the graph
// back exactly as its node text read before the call.
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphUtilities.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "FuzzEditorModules.h"
#include "GameFramework/Actor.h"
#include "HttpServerRequest.h"
#include "HttpServerResponse.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "OrlixAIModule.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
	const TCHAR* const FixturePackage = TEXT("/Temp/Fuzz/BP_InjectTarget");
	const TCHAR* const FixturePath = TEXT("/Temp/Fuzz/BP_InjectTarget.BP_InjectTarget");
	/** Collects what the imports left behind every so many inputs, so that a long run keeps its memory. */
	constexpr int32 InputsPerCollection = 64;

	/** An event wired to a Print String, so that fuzzed links can name existing nodes and pins. */
	const TCHAR* const FixtureNodes =
		TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_0\"\n")
		TEXT("   CustomFunctionName=\"Start\"\n")
		TEXT("   NodeGuid=2B6D1F3C4A5E47B8901A2B3C4D5E6F70\n")
		TEXT("   CustomProperties Pin (PinId=11111111111111111111111111111111,PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",")
		TEXT("LinkedTo=(K2Node_CallFunction_0 22222222222222222222222222222222,))\n")
		TEXT("End Object\n")
		TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_0\"\n")
		TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")\n")
		TEXT("   NodePosX=300\n")
		TEXT("   NodeGuid=3C7E2A4D5B6F48C9A12B3C4D5E6F7081\n")
		TEXT("   CustomProperties Pin (PinId=22222222222222222222222222222222,PinName=\"execute\",PinType.PinCategory=\"exec\",")
		TEXT("LinkedTo=(K2Node_CustomEvent_0 11111111111111111111111111111111,))\n")
		TEXT("End Object\n");

	UEdGraph* FixtureGraph = nullptr;

	FString ExportGraph(const UEdGraph* Graph)
	{
		TSet<UObject*> Nodes;
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			Nodes.Add(Node);
		}
		FString Text;
		FEdGraphUtilities::ExportNodesToText(Nodes, Text);
		return Text;
	}

	void CallInjectT3D(const FString& T3D)
	{
		TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("blueprint"), FixturePath);
		Args->SetStringField(TEXT("t3d"), T3D);
		FString Body;
		FJsonSerializer::Serialize(Args, TJsonWriterFactory<>::Create(&Body));
		const FTCHARToUTF8 Utf8(*Body);
		FHttpServerRequest Request;
		Request.Body.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
		// The tool needs no started module: it reads no module state besides change review, which stays empty here.
		static FOrlixAIModule Module;
		Module.HandleInjectT3D(Request, [](TUniquePtr<FHttpServerResponse>&&) {});
	}
}

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	LoadEditorModulesBesideFuzzer();
	UPackage* Package = CreatePackage(FixturePackage);
	Package->AddToRoot();
	UBlueprint* Blueprint = FKismetEditorUtilities::CreateBlueprint(AActor::StaticClass(), Package, TEXT("BP_InjectTarget"), BPTYPE_Normal, UBlueprint::StaticClass(),
		UBlueprintGeneratedClass::StaticClass());
	// Garbage collection between inputs must keep the fixture and everything it references.
	Blueprint->AddToRoot();
	FixtureGraph = Blueprint->UbergraphPages[0];
	TSet<UEdGraphNode*> Nodes;
	FEdGraphUtilities::ImportNodesFromText(FixtureGraph, FixtureNodes, Nodes);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Data), static_cast<int32>(Size));
	const FString Before = ExportGraph(FixtureGraph);
	GEditor->ResetTransaction(FText::GetEmpty());
	CallInjectT3D(FString(Text.Length(), Text.Get()));
	if (GEditor->Trans->GetQueueLength() > 0)
	{
		GEditor->UndoTransaction(false);
		if (ExportGraph(FixtureGraph) != Before)
		{
			// One undo must take the whole import back.
			std::abort();
		}
	}
	static int32 Inputs = 0;
	if (++Inputs % InputsPerCollection == 0)
	{
		GEditor->ResetTransaction(FText::GetEmpty());
		CollectGarbage(RF_NoFlags);
	}
	return 0;
}
