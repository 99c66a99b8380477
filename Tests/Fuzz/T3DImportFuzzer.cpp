// Feeds arbitrary bytes, read as UTF-8, to the editor's node paste: the text is imported into a fresh Blueprint
// graph, the pasted nodes are written out again and that text is pasted once more. The neutral block reader and
// writer are checked on the way. Nothing may crash, hang or read out of bounds.
#include "CoreMinimal.h"
#include "FuzzEditorModules.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "T3D/T3DText.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace
{
	/** Collects what the pastes made every so many inputs, so that a long run keeps its memory. */
	constexpr int32 InputsPerCollection = 64;

	UEdGraph* NewGraph()
	{
		UEdGraph* Graph = NewObject<UEdGraph>(GetTransientPackageAsObject());
		Graph->Schema = UEdGraphSchema_K2::StaticClass();
		return Graph;
	}

	TSet<UEdGraphNode*> Paste(const FString& Text)
	{
		TSet<UEdGraphNode*> Nodes;
		FEdGraphUtilities::ImportNodesFromText(NewGraph(), Text, Nodes);
		return Nodes;
	}
}

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	LoadEditorModulesBesideFuzzer();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static int32 Inputs = 0;
	const FString Text(static_cast<int32>(Size), reinterpret_cast<const ANSICHAR*>(Data));
	UE::T3D::ReadBlocks(UE::T3D::WriteBlocks(UE::T3D::ReadBlocks(Text)));

	TSet<UObject*> Pasted;
	for (UEdGraphNode* Node : Paste(Text))
	{
		Pasted.Add(Node);
	}
	FString Exported;
	FEdGraphUtilities::ExportNodesToText(Pasted, Exported);
	Paste(Exported);

	if (++Inputs % InputsPerCollection == 0)
	{
		CollectGarbage(RF_NoFlags);
	}
	return 0;
}
