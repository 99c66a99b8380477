/*
 * Tests the root node of a material's editor graph: its pins, their names per material setting,
 * and how links and position travel between graph and material. The fixture makes a material with
 * one constant on Base Color, then builds the graph from it, so the material is the source and the
 * graph is derived. Two calls carry the state: RebuildGraph goes from material to graph,
 * LinkMaterialExpressionsFromGraph goes back. The tests change one side, make the matching call
 * and read the other side, also through save and reload, copy and paste, and undo and redo. A pin
 * is tied to its material input by its index, so the order of the expected pin table matters
 * throughout.
 */
#include "AssetTestUtils.h"
#include "EdGraphUtilities.h"
#include "Editor.h"
#include "EditorModules.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphNode.h"
#include "MaterialGraph/MaterialGraphNode_Root.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionConstant.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "ScopedTransaction.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace
{
	// Turns engine text into std::string so that gtest compares by content and prints it readably.
	// The macro's converted buffer is a temporary, so the text is copied out before the statement
	// ends.
	std::string Utf8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	/** One pin of the root of a new material, as the editor makes it. */
	struct FRootPin
	{
		const TCHAR* Name;
		// Checked against the material input at the same index, which ties the pin's label to the
		// input it feeds.
		EMaterialProperty Property;
		// Empty stands for a subcategory of None, as on the Anisotropy row; the comparison maps
		// None to empty text.
		const TCHAR* SubCategory;
		// Compared as exact text, so "1.0" and "1.000000" would differ. Empty means the pin has no
		// default, and the copy test then writes no DefaultValue field.
		const TCHAR* Default;
	};

	/** The root's pins for a new surface material, in order: the pins the editor leaves untyped take no value. */
	const TArray<FRootPin>& NewMaterialRootPins()
	{
		// Row order is part of the expectation: the row's index must equal the pin's index, its
		// SourceIndex and the index in MaterialInputs. Base Color is 0, Custom Data 0 is 12 and
		// Customized UV2 is 18, so inserting a row shifts all the rows after it.
		static const TArray<FRootPin> Pins = {
			{TEXT("Base Color"), MP_BaseColor, TEXT("rgba"), TEXT("(R=0.500000,G=0.500000,B=0.500000,A=1.000000)")},
			{TEXT("Metallic"), MP_Metallic, TEXT("red"), TEXT("0.0")},
			{TEXT("Specular"), MP_Specular, TEXT("red"), TEXT("0.5")},
			{TEXT("Roughness"), MP_Roughness, TEXT("red"), TEXT("0.5")},
			{TEXT("Anisotropy"), MP_Anisotropy, TEXT(""), TEXT("")},
			{TEXT("Emissive Color"), MP_EmissiveColor, TEXT("rgba"), TEXT("(R=0.000000,G=0.000000,B=0.000000,A=0.000000)")},
			{TEXT("Opacity"), MP_Opacity, TEXT("red"), TEXT("1.0")},
			{TEXT("Opacity Mask"), MP_OpacityMask, TEXT("red"), TEXT("1.0")},
			{TEXT("Normal"), MP_Normal, TEXT("rgb"), TEXT("0.0,0.0,1.0")},
			{TEXT("Tangent"), MP_Tangent, TEXT("rgb"), TEXT("1.0,0.0,0.0")},
			{TEXT("World Position Offset"), MP_WorldPositionOffset, TEXT(""), TEXT("")},
			{TEXT("Subsurface Color"), MP_SubsurfaceColor, TEXT("rgba"), TEXT("(R=1.000000,G=1.000000,B=1.000000,A=0.000000)")},
			{TEXT("Custom Data 0"), MP_CustomData0, TEXT("red"), TEXT("1.0")},
			{TEXT("Custom Data 1"), MP_CustomData1, TEXT("red"), TEXT("0.1")},
			{TEXT("Ambient Occlusion"), MP_AmbientOcclusion, TEXT("red"), TEXT("1.0")},
			{TEXT("Refraction (Disabled)"), MP_Refraction, TEXT("red"), TEXT("1.0")},
			{TEXT("Customized UV0"), MP_CustomizedUVs0, TEXT("rg"), TEXT("(X=0.0,Y=0.0)")},
			{TEXT("Customized UV1"), MP_CustomizedUVs1, TEXT("rg"), TEXT("(X=0.0,Y=0.0)")},
			{TEXT("Customized UV2"), MP_CustomizedUVs2, TEXT("rg"), TEXT("(X=0.0,Y=0.0)")},
			{TEXT("Customized UV3"), MP_CustomizedUVs3, TEXT("rg"), TEXT("(X=0.0,Y=0.0)")},
			{TEXT("Customized UV4"), MP_CustomizedUVs4, TEXT("rg"), TEXT("(X=0.0,Y=0.0)")},
			{TEXT("Customized UV5"), MP_CustomizedUVs5, TEXT("rg"), TEXT("(X=0.0,Y=0.0)")},
			{TEXT("Customized UV6"), MP_CustomizedUVs6, TEXT("rg"), TEXT("(X=0.0,Y=0.0)")},
			{TEXT("Customized UV7"), MP_CustomizedUVs7, TEXT("rg"), TEXT("(X=0.0,Y=0.0)")},
			{TEXT("Pixel Depth Offset"), MP_PixelDepthOffset, TEXT(""), TEXT("")},
			{TEXT("Shading Model"), MP_ShadingModel, TEXT(""), TEXT("")},
			{TEXT("Surface Thickness"), MP_SurfaceThickness, TEXT("red"), TEXT("0.01")},
			{TEXT("Displacement"), MP_Displacement, TEXT(""), TEXT("")},
			{TEXT("Material Attributes"), MP_MaterialAttributes, TEXT(""), TEXT("")},
			{TEXT("Front Material"), MP_FrontMaterial, TEXT(""), TEXT("")},
		};
		return Pins;
	}

	/**
	 * A new surface material of the default shading model in its editor graph, a constant feeding its Base Color:
	 *
	 *   [Constant 0.25] --> Base Color [M_RootNodeN]
	 */
	class MaterialRootNodeTest : public testing::Test
	{
	protected:
		// The constant is added and connected before the graph is made, because the graph's first
		// build takes its nodes and links from the material.
		void SetUp() override
		{
			LoadEditorModules();
			// Gives each test its own package, such as /Game/M_RootNode0 and then
			// /Game/M_RootNode1, so a material left in memory by one test does not share a name
			// with the next.
			const FString Name = FString::Printf(TEXT("M_RootNode%d"), Counter++);
			// RF_Transactional lets the undo system record the material, which the undo test
			// relies on. RF_Standalone keeps it through the editor's garbage collection, since the
			// fixture's raw pointers do not hold it.
			Material = NewObject<UMaterial>(CreatePackage(*(TEXT("/Game/") + Name)), FName(*Name), RF_Public | RF_Standalone | RF_Transactional);
			Constant = NewObject<UMaterialExpressionConstant>(Material);
			Constant->R = 0.25f;
			Constant->MaterialExpressionEditorX = -300;
			Material->Expressions.Add(Constant);
			Material->BaseColor.Connect(0, Constant);
			Graph = MakeGraph(Material);
		}

		// Builds a graph for a material that has none yet; the reload test uses it again on the
		// loaded material.
		static UMaterialGraph* MakeGraph(UMaterial* ForMaterial)
		{
			UMaterialGraph* NewGraph =
				Cast<UMaterialGraph>(FBlueprintEditorUtils::CreateNewGraph(ForMaterial, NAME_None, UMaterialGraph::StaticClass(), UMaterialGraphSchema::StaticClass()));
			// Both pointers are set before the rebuild, so that graph and material already know
			// each other when the nodes are made.
			NewGraph->Material = ForMaterial;
			ForMaterial->MaterialGraph = NewGraph;
			NewGraph->RebuildGraph();
			return NewGraph;
		}

		/** The node of the expression in the graph, or null. */
		static UMaterialGraphNode* NodeOf(const UMaterialGraph* InGraph, const UMaterialExpression* Expression)
		{
			for (UEdGraphNode* Node : InGraph->Nodes)
			{
				// The cast gives null for nodes that stand for no expression, such as the root, so
				// they are passed over.
				UMaterialGraphNode* ExpressionNode = Cast<UMaterialGraphNode>(Node);
				if (ExpressionNode && ExpressionNode->MaterialExpression == Expression)
				{
					return ExpressionNode;
				}
			}
			return nullptr;
		}

		/** The root's pin of the property's input. */
		static UEdGraphPin* RootPinOf(const UMaterialGraph* InGraph, EMaterialProperty Property)
		{
			// Goes from property to index in MaterialInputs, then from index to pin. The tests
			// look pins up again after a rebuild instead of holding on to an earlier pointer.
			return InGraph->RootNode->GetInputPin(InGraph->GetInputIndexForProperty(Property));
		}

		// Being a member, the project exists before SetUp creates packages and lasts until the
		// fixture is destroyed after the test.
		FScopedTestProject Project;
		UMaterial* Material = nullptr;
		UMaterialExpressionConstant* Constant = nullptr;
		UMaterialGraph* Graph = nullptr;
		// Static because gtest constructs a new fixture for each test; a plain member would start
		// at 0 every time and repeat the package name.
		static inline int32 Counter = 0;
	};
}

// Walks the table, the root's pins and MaterialInputs in step, then checks the one link SetUp made
// and the root's title.
TEST_F(MaterialRootNodeTest, TheRootHasAPinForEveryMaterialInputInTheEditorsOrderTypedAndValuedAsItMakesThem)
{
	const TArray<FRootPin>& Expected = NewMaterialRootPins();
	// Both counts are asserted, not just expected, because the loop indexes all three lists with
	// one index.
	ASSERT_EQ(Graph->MaterialInputs.Num(), Expected.Num());
	ASSERT_EQ(Graph->RootNode->Pins.Num(), Expected.Num());
	for (int32 Index = 0; Index < Expected.Num(); ++Index)
	{
		const FRootPin& Row = Expected[Index];
		SCOPED_TRACE(Utf8(Row.Name));
		const UEdGraphPin* Pin = Graph->RootNode->Pins[Index];
		EXPECT_EQ(Utf8(Pin->PinName.ToString()), Utf8(Row.Name));
		EXPECT_EQ(Pin->SourceIndex, Index) << "a root pin finds its input by its place in the list";
		EXPECT_EQ(Graph->MaterialInputs[Index].GetProperty(), Row.Property);
		EXPECT_EQ(Pin->Direction, EGPD_Input);
		EXPECT_EQ(Utf8(Pin->PinType.PinCategory.ToString()), "materialinput");
		// A None name would print as "None", so it is turned into empty text to match the table's
		// untyped rows.
		EXPECT_EQ(Utf8(Pin->PinType.PinSubCategory.IsNone() ? FString() : Pin->PinType.PinSubCategory.ToString()), Utf8(Row.SubCategory));
		EXPECT_EQ(Pin->PinType.PinSubCategoryObject.Get(), nullptr);
		EXPECT_FALSE(Pin->PinType.bIsConst || Pin->PinType.bIsReference);
		EXPECT_EQ(Utf8(Pin->DefaultValue), Utf8(Row.Default)) << "the constant the input stands for while unlinked";
		EXPECT_EQ(Utf8(Pin->AutogeneratedDefaultValue), "") << "material pins record no default they were made with";
		EXPECT_TRUE(Pin->PinFriendlyName.IsEmpty()) << "the name is the label";
		// The editor draws only the inputs that apply to the material, but every pin takes a wire.
		EXPECT_FALSE(Pin->bHidden || Pin->bNotConnectable || Pin->bAdvancedView || Pin->bDefaultValueIsReadOnly || Pin->bDefaultValueIsIgnored);
	}
	const UEdGraphPin* BaseColor = RootPinOf(Graph, MP_BaseColor);
	ASSERT_EQ(BaseColor->LinkedTo.Num(), 1);
	EXPECT_EQ(BaseColor->LinkedTo[0]->GetOwningNode(), NodeOf(Graph, Constant));
	EXPECT_EQ(Utf8(Graph->RootNode->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), Utf8(Material->GetName()));
}

// Changes one setting at a time on the same material, rebuilds the graph and compares only the pin
// names the case lists.
TEST_F(MaterialRootNodeTest, TheRootsPinNamesFollowTheMaterialsDomainShadingModelAndRefractionMethod)
{
	struct FCase
	{
		const char* Why;
		TFunction<void(UMaterial&)> Set;
		// Also holds names that must not change: clear coat leaves Metallic alone, and hair leaves
		// Custom Data 1 alone.
		TArray<TPair<EMaterialProperty, const TCHAR*>> Names;
	};
	const TArray<FCase> Cases = {
		{"a clear coat material names its custom data", [](UMaterial& M) { M.SetShadingModel(MSM_ClearCoat); },
			{{MP_CustomData0, TEXT("Clear Coat")}, {MP_CustomData1, TEXT("Clear Coat Roughness")}, {MP_Metallic, TEXT("Metallic")}}},
		{"hair renames metallic, normal and the first custom data", [](UMaterial& M) { M.SetShadingModel(MSM_Hair); },
			{{MP_Metallic, TEXT("Scatter")}, {MP_Normal, TEXT("Tangent")}, {MP_CustomData0, TEXT("Backlit")}, {MP_CustomData1, TEXT("Custom Data 1")}}},
		{"a UI material's colour is its final colour, its offset a screen position", [](UMaterial& M) { M.MaterialDomain = MD_UI; },
			{{MP_EmissiveColor, TEXT("Final Color")}, {MP_WorldPositionOffset, TEXT("Screen Position")}}},
		{"a volume's base colour is its albedo, its subsurface colour its extinction", [](UMaterial& M) { M.MaterialDomain = MD_Volume; },
			{{MP_BaseColor, TEXT("Albedo")}, {MP_SubsurfaceColor, TEXT("Extinction")}}},
		{"index of refraction", [](UMaterial& M) { M.RefractionMethod = RM_IndexOfRefraction; },
			{{MP_Refraction, TEXT("Refraction (IOR, from Material F0 if Unplugged)")}}},
		{"pixel normal offset", [](UMaterial& M) { M.RefractionMethod = RM_PixelNormalOffset; }, {{MP_Refraction, TEXT("Refraction (Pixel Normal Offset)")}}},
		{"2D offset", [](UMaterial& M) { M.RefractionMethod = RM_2DOffset; }, {{MP_Refraction, TEXT("Refraction (2D Offset)")}}},
		{"refraction off", [](UMaterial& M) { M.RefractionMethod = RM_None; }, {{MP_Refraction, TEXT("Refraction (Disabled)")}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Undoes the case before: without this, the UI case would still have the hair shading
		// model. RefractionMethod is not reset, so the refraction cases come last and each sets
		// its own; a case added after them starts from the last method set.
		Material->MaterialDomain = MD_Surface;
		Material->SetShadingModel(MSM_DefaultLit);
		Case.Set(*Material);
		// The case changes only the material, so the pins are made again from it before their
		// names are read.
		Graph->RebuildGraph();
		// The table has 30 rows and SetUp has already built the graph once, so a rebuild that
		// appended would show 60 inputs here.
		ASSERT_EQ(Graph->MaterialInputs.Num(), NewMaterialRootPins().Num()) << "a rebuild makes the list again, not onto the old one";
		ASSERT_EQ(Graph->RootNode->Pins.Num(), NewMaterialRootPins().Num());
		for (const TPair<EMaterialProperty, const TCHAR*>& Name : Case.Names)
		{
			const UEdGraphPin* Pin = RootPinOf(Graph, Name.Key);
			ASSERT_NE(Pin, nullptr);
			EXPECT_EQ(Utf8(Pin->PinName.ToString()), Utf8(Name.Value));
		}
	}
}

// Follows links and position from graph to material, through a saved package, and back into a new
// graph.
TEST_F(MaterialRootNodeTest, LinksToTheLaterRootInputsAndTheRootsPlaceReachTheMaterialAndAreSavedAndLoadedAgain)
{
	// Picks inputs from index 12 to 26, where a lookup that is off by one would land on a
	// neighbouring input.
	const EMaterialProperty Linked[] = {MP_CustomizedUVs2, MP_CustomData0, MP_SurfaceThickness, MP_PixelDepthOffset};
	UEdGraphPin* ConstantOut = NodeOf(Graph, Constant)->GetOutputPin(0);
	for (const EMaterialProperty Property : Linked)
	{
		ASSERT_TRUE(Graph->GetSchema()->TryCreateConnection(ConstantOut, RootPinOf(Graph, Property))) << static_cast<int32>(Property);
	}
	Graph->RootNode->NodePosX = 400;
	Graph->RootNode->NodePosY = -80;
	// Comes after the position is set: NodePosX and NodePosY are plain fields on the node, and
	// this call takes them to the material's EditorX and EditorY along with the links.
	Graph->LinkMaterialExpressionsFromGraph();
	EXPECT_EQ(Material->CustomizedUVs[2].Expression, Constant);
	// The neighbour of the linked UV input must stay empty, which would expose an index shifted by
	// one.
	EXPECT_EQ(Material->CustomizedUVs[1].Expression, nullptr);
	// The Custom Data 0 pin is stored in the material's ClearCoat input, whatever label the pin
	// shows.
	EXPECT_EQ(Material->ClearCoat.Expression, Constant);
	EXPECT_EQ(Material->SurfaceThickness.Expression, Constant);
	EXPECT_EQ(Material->PixelDepthOffset.Expression, Constant);
	EXPECT_EQ(Material->EditorX, 400);
	EXPECT_EQ(Material->EditorY, -80);

	// Copied out before the reload because the unload at the end needs it; after the reload the
	// test uses only the loaded objects, not the fixture's pointers.
	const FString PackageName = Material->GetOutermost()->GetName();
	UMaterial* Reloaded = SaveAndReload(Material);
	ASSERT_NE(Reloaded, nullptr);
	// The new graph is built from the loaded material alone, so the links and position found in it
	// must have come through the package.
	const UMaterialGraph* ReloadedGraph = MakeGraph(Reloaded);
	ASSERT_EQ(Reloaded->Expressions.Num(), 1);
	const UMaterialGraphNode* ReloadedConstant = NodeOf(ReloadedGraph, Reloaded->Expressions[0]);
	ASSERT_NE(ReloadedConstant, nullptr);
	// Includes Base Color, linked in SetUp, to show that the later links did not replace it.
	for (const EMaterialProperty Property : {MP_BaseColor, MP_CustomizedUVs2, MP_CustomData0, MP_SurfaceThickness, MP_PixelDepthOffset})
	{
		SCOPED_TRACE(static_cast<int32>(Property));
		const UEdGraphPin* Pin = RootPinOf(ReloadedGraph, Property);
		ASSERT_EQ(Pin->LinkedTo.Num(), 1);
		EXPECT_EQ(Pin->LinkedTo[0]->GetOwningNode(), ReloadedConstant);
	}
	EXPECT_TRUE(RootPinOf(ReloadedGraph, MP_CustomizedUVs1)->LinkedTo.IsEmpty());
	EXPECT_EQ(ReloadedGraph->RootNode->NodePosX, 400) << "the root goes where the material keeps it";
	EXPECT_EQ(ReloadedGraph->RootNode->NodePosY, -80);
	UnloadTestPackage(*PackageName);
}

// Writes the expected copy text by hand, compares it with the real export, then pastes that same
// text back into the graph that already has a root.
TEST_F(MaterialRootNodeTest, ARootInCopiedTextIsLeftOutOfThePasteAndTheGraphsRootIsCopiedAsTheEditorWritesIt)
{
	using namespace PinRecords;
	// Goes the opposite way to the save test: the place is set on the material and the rebuild
	// moves the node there. The root and pin pointers are taken only afterwards.
	Material->EditorX = 256;
	Material->EditorY = -64;
	Graph->RebuildGraph();
	UMaterialGraphNode_Root* Root = Graph->RootNode;
	const UEdGraphPin* ConstantOut = NodeOf(Graph, Constant)->GetOutputPin(0);

	// The root as the editor copies it: its material, its place, its GUID, then a record per pin.
	FString Written = FString::Printf(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode_Root Name=\"%s\" ExportPath=\"/Script/UnrealEd.MaterialGraphNode_Root'%s'\"\n"),
		*Root->GetName(), *Root->GetPathName());
	Written += FString::Printf(TEXT("   Material=\"/Script/Engine.Material'%s'\"\n   NodePosX=256\n   NodePosY=-64\n   NodeGuid=%s\n"), *Material->GetPathName(),
		*Root->NodeGuid.ToString());
	for (int32 Index = 0; Index < NewMaterialRootPins().Num(); ++Index)
	{
		const FRootPin& Row = NewMaterialRootPins()[Index];
		FFields Fields{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("materialinput"))), Field(TEXT("PinType.PinSubCategory"), Quoted(Row.SubCategory))};
		// Tests the first character, which is the terminator for an empty string, so Anisotropy,
		// for one, gets no DefaultValue field.
		if (*Row.Default)
		{
			Fields.Add(Field(TEXT("DefaultValue"), Quoted(Row.Default)));
		}
		// Only Base Color is wired, so only its record names a linked node and pin id.
		if (Row.Property == MP_BaseColor)
		{
			Fields.Add(Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), *ConstantOut->GetOwningNode()->GetName(), *ConstantOut->PinId.ToString())));
		}
		// Pin ids come from the live root, as the table cannot know them; the names and values
		// still come from the table.
		Written += EnginePin(*Root->Pins[Index]->PinId.ToString(), Row.Name, Fields);
	}
	Written += TEXT("End Object\n");

	FString Copied;
	FEdGraphUtilities::ExportNodesToText(TSet<UObject*>{Root}, Copied);
	TArray<FString> WrittenLines;
	Written.ParseIntoArrayLines(WrittenLines);
	TArray<FString> CopiedLines;
	Copied.ParseIntoArrayLines(CopiedLines);
	ASSERT_GE(CopiedLines.Num(), 5);
	// The five lines are the Begin Object line, Material, NodePosX, NodePosY and NodeGuid. The
	// pins after them are compared as parsed records instead.
	for (int32 Line = 0; Line < 5; ++Line)
	{
		EXPECT_EQ(Utf8(CopiedLines[Line]), Utf8(WrittenLines[Line])) << "the head and the node's members";
	}
	EXPECT_EQ(Utf8(DescribeDifferences(RecordsOf(Written), RecordsOf(Copied))), "");

	// Pasted beside a constant wired to its Base Color, the root is left out: the material keeps its one root and its
	// link, and the pasted constant's wire to the root that was not pasted goes.
	const FString PastedConstant = TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_7\"\n")
		TEXT("   Begin Object Class=/Script/Engine.MaterialExpressionConstant Name=\"MaterialExpressionConstant_7\"\n   End Object\n")
		TEXT("   Begin Object Name=\"MaterialExpressionConstant_7\"\n      R=0.750000\n   End Object\n")
		TEXT("   MaterialExpression=\"/Script/Engine.MaterialExpressionConstant'MaterialExpressionConstant_7'\"\n   NodePosX=-200\n")
		+ EnginePin(TEXT("C7000000000000000000000000000001"), TEXT("Value"),
			{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("optional"))), Field(TEXT("PinType.PinSubCategory"), Quoted(TEXT("red"))),
				Field(TEXT("DefaultValue"), Quoted(TEXT("0.75"))), Field(TEXT("bNotConnectable"), TEXT("True"))})
		+ EnginePin(TEXT("C7000000000000000000000000000002"), TEXT("Output"),
			{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"MaterialGraphNode\", \"Space\", \" \")")), Field(TEXT("Direction"), Quoted(TEXT("EGPD_Output"))),
				Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), *Root->GetName(), *Root->Pins[0]->PinId.ToString()))})
		+ TEXT("End Object\n");
	TSet<UEdGraphNode*> Pasted;
	int32 Skipped = 0;
	// The text holds two nodes, the root and the constant, so one is expected skipped and one
	// pasted. The constant's wire carries the live root's own name and pin id, so a paste that
	// matched it against the existing graph would wrongly link it there.
	FEdGraphUtilities::ImportNodesFromText(Graph, Written + PastedConstant, Pasted, Skipped);
	// Writes the graph back first, so the Base Color check below reads what the graph holds after
	// the paste and not a value left from SetUp.
	Graph->LinkMaterialExpressionsFromGraph();
	EXPECT_EQ(Skipped, 1);
	ASSERT_EQ(Pasted.Num(), 1);
	const UMaterialGraphNode* PastedNode = Cast<UMaterialGraphNode>(*Pasted.CreateConstIterator());
	ASSERT_NE(PastedNode, nullptr);
	EXPECT_TRUE(PastedNode->MaterialExpression->IsA<UMaterialExpressionConstant>());
	EXPECT_TRUE(PastedNode->GetOutputPin(0)->LinkedTo.IsEmpty());
	int32 Roots = 0;
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		Roots += Node->IsA<UMaterialGraphNode_Root>() ? 1 : 0;
	}
	EXPECT_EQ(Roots, 1);
	EXPECT_EQ(Graph->RootNode, Root);
	EXPECT_EQ(Material->BaseColor.Expression, Constant);
	// Compares the whole list, so an extra link from the pasted constant would fail as well as a
	// lost one. The cast is needed because LinkedTo holds non-const pointers.
	EXPECT_EQ(RootPinOf(Graph, MP_BaseColor)->LinkedTo, TArray<UEdGraphPin*>{const_cast<UEdGraphPin*>(ConstantOut)});

	// The root is copied again as it was.
	FString CopiedAgain;
	FEdGraphUtilities::ExportNodesToText(TSet<UObject*>{Root}, CopiedAgain);
	EXPECT_EQ(Utf8(DescribeDifferences(RecordsOf(Written), RecordsOf(CopiedAgain))), "");
}

// Links Custom Data 0 in one transaction, then checks the pins' indexes and the material after
// undo and again after redo.
TEST_F(MaterialRootNodeTest, UndoingAndRedoingALinkToTheRootKeepsEachPinsPlaceInTheInputList)
{
	UEdGraphPin* ConstantOut = NodeOf(Graph, Constant)->GetOutputPin(0);
	{
		// The inner block ends the transaction when the object is destroyed; it has to be closed
		// before it can be undone.
		FScopedTransaction Transaction(INVTEXT("Link the clear coat"));
		ASSERT_TRUE(Graph->GetSchema()->TryCreateConnection(ConstantOut, RootPinOf(Graph, MP_CustomData0)));
	}
	// No explicit write-back comes before this: making the connection is itself expected to reach
	// the material.
	ASSERT_EQ(Material->ClearCoat.Expression, Constant);
	// Undo must run first, as redo has something to replay only after it.
	for (const bool bUndo : {true, false})
	{
		SCOPED_TRACE(bUndo ? "undone" : "redone");
		ASSERT_TRUE(bUndo ? GEditor->UndoTransaction() : GEditor->RedoTransaction());
		ASSERT_EQ(Graph->RootNode->Pins.Num(), NewMaterialRootPins().Num());
		for (int32 Index = 0; Index < Graph->RootNode->Pins.Num(); ++Index)
		{
			// Pins restored by undo must come back with their index. If Custom Data 0 lost its 12,
			// the write-back below could no longer match it to its input.
			EXPECT_EQ(Graph->RootNode->Pins[Index]->SourceIndex, Index) << Utf8(Graph->RootNode->Pins[Index]->PinName.ToString());
		}
		// The graph writes its links back through each pin's place: the material gets the link the graph shows.
		Graph->LinkMaterialExpressionsFromGraph();
		EXPECT_EQ(Material->ClearCoat.Expression, bUndo ? nullptr : Constant);
		// Base Color was linked before the transaction, so neither undo nor redo may touch it.
		EXPECT_EQ(Material->BaseColor.Expression, Constant);
		EXPECT_EQ(RootPinOf(Graph, MP_CustomData0)->LinkedTo.Num(), bUndo ? 0 : 1);
	}
}
