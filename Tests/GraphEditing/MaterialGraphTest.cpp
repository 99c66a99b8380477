/*
 * Builds a small UMaterial in memory, shows it as a UMaterialGraph, and checks that the two agree
 * in both directions. The fixture creates the expressions, wires them and builds the graph. Some
 * tests then edit the material and call RebuildGraph to see the nodes follow, while others link
 * pins through the schema or paste node text and read the result back from the expressions. An
 * expression is the key between the two sides: NodeOf finds the node that currently shows it. Much
 * of the checking is table driven, with a node's pins flattened to one string so that a mismatch
 * prints the whole layout at once.
 */
#include "EditorModules.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "MaterialEditingLibrary.h"
#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphNode.h"
#include "MaterialGraph/MaterialGraphNode_Root.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionAdd.h"
#include "Materials/MaterialExpressionConstant2Vector.h"
#include "Materials/MaterialExpressionConstant3Vector.h"
#include "Materials/MaterialExpressionCustom.h"
#include "Materials/MaterialExpressionFunctionInput.h"
#include "Materials/MaterialExpressionFunctionOutput.h"
#include "Materials/MaterialExpressionGetMaterialAttributes.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionNamedReroute.h"
#include "Materials/MaterialExpressionOneMinus.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Materials/MaterialExpressionSetMaterialAttributes.h"
#include "Materials/MaterialExpressionStaticSwitchParameter.h"
#include "Materials/MaterialExpressionTextureCoordinate.h"
#include "Materials/MaterialExpressionTextureSample.h"
#include "Materials/MaterialExpressionTextureSampleParameter2D.h"
#include "Materials/MaterialExpressionTransformPosition.h"
#include "Materials/MaterialExpressionVectorParameter.h"
#include "Materials/MaterialExpressionVertexColor.h"
#include "MaterialEditingLibrary.h"
#include "MaterialShared.h"
#include "NodeTextTestUtils.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include <gtest/gtest.h>

/**
 * A material computing Base Color = (Tint * Brightness) + nothing yet, shown in its editor graph:
 *
 *   [Tint] ----> [Multiply] --> [Add] --> Base Color
 *   [Brightness] -^
 */
class MaterialGraphTest : public testing::Test
{
protected:
	// Runs before each test, so every test starts from its own material and graph. The order
	// matters: expressions are made and wired on the material first, then the graph is created and
	// tied to the material, and RebuildGraph comes last because it turns what the material holds
	// by then into nodes and links.
	void SetUp() override
	{
		LoadEditorModules();
		// The counter gives each test its own package and asset name: M_Graph0, M_Graph1 and so
		// on. There is no TearDown, so materials of earlier tests can still exist, and creating an
		// object of the same name in the same package would build over the old one.
		static int32 Counter = 0;
		const FString Name = FString::Printf(TEXT("M_Graph%d"), Counter++);
		// RF_Standalone keeps the material through a garbage collection that honours the keep
		// flags. Nothing else here would, since the fixture is not a UObject and its raw pointers
		// are invisible to the collector.
		Material = NewObject<UMaterial>(CreatePackage(*(TEXT("/Temp/") + Name)), FName(*Name), RF_Public | RF_Standalone);
		Tint = AddExpression<UMaterialExpressionConstant3Vector>(-600);
		Brightness = AddExpression<UMaterialExpressionScalarParameter>(-600);
		// Only the name is set. The value stays at the class default, which is why the node's
		// title later reads "Param (0.0)".
		Brightness->ParameterName = TEXT("Brightness");
		Multiply = AddExpression<UMaterialExpressionMultiply>(-400);
		Add = AddExpression<UMaterialExpressionAdd>(-200);
		// The number passed to Connect is the index of the source's output. These expressions are
		// read through output 0 here; a higher index picks a single channel or a further output,
		// as later tests do.
		Multiply->A.Connect(0, Tint);
		Multiply->B.Connect(0, Brightness);
		Add->A.Connect(0, Multiply);
		// Add's B input stays unconnected on purpose, which leaves later tests a free input to
		// link without replacing anything.
		Material->BaseColor.Connect(0, Add);

		// The graph is created inside the material with the material graph class and its schema.
		// The cast gives null if another kind of graph comes back, and a fatal assertion in SetUp
		// makes Google Test skip the test body, so the tests can use Graph without checking it.
		Graph = Cast<UMaterialGraph>(FBlueprintEditorUtils::CreateNewGraph(Material, NAME_None, UMaterialGraph::StaticClass(), UMaterialGraphSchema::StaticClass()));
		ASSERT_NE(Graph, nullptr);
		// Both directions are needed before the rebuild. The graph has to know which material to
		// show, and the material's own pointer is the reference that keeps the graph alive when
		// garbage is collected.
		Graph->Material = Material;
		Material->MaterialGraph = Graph;
		Graph->RebuildGraph();
	}

	// Creates an expression owned by the material and lists it there by hand, with a chosen X and
	// a fixed Y of 32. T has to derive from UMaterialExpression. The graph is not told, so a call
	// made after SetUp needs a RebuildGraph before NodeOf can find a node for the result.
	template <typename T>
	T* AddExpression(int32 X)
	{
		T* Expression = NewObject<T>(Material);
		Expression->MaterialExpressionEditorX = X;
		Expression->MaterialExpressionEditorY = 32;
		// Being created inside the material is not enough: the expression must also be in this
		// list to get a node on the next rebuild.
		Material->Expressions.Add(Expression);
		return Expression;
	}

	// Walks the graph's nodes for the one showing the expression, and returns null when there is
	// none, for example for an expression added since the last rebuild. Out and In use the result
	// straight away, so they may only be called for expressions already on the graph.
	UMaterialGraphNode* NodeOf(const UMaterialExpression* Expression) const
	{
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			// The root node is in the same array but is not a UMaterialGraphNode, so the cast
			// yields null for it. The null test has to come before MaterialExpression is read.
			if (UMaterialGraphNode* ExpressionNode = Cast<UMaterialGraphNode>(Node); ExpressionNode && ExpressionNode->MaterialExpression == Expression)
			{
				return ExpressionNode;
			}
		}
		return nullptr;
	}
	/**
	 * The node's pins in order, joined by " | ": "in"/"out", category[/sub-category][<type object>], name, and whether
	 * the pin edits a setting ("not connectable") in the advanced view.
	 */
	static FString DescribePins(const UEdGraphNode* Node)
	{
		// One entry is built per pin, in the node's own order, so the finished string also pins
		// down that order. A pin of no category that is called Output becomes "out Output".
		TArray<FString> Pins;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// An unset FName prints as "None". Mapping it to an empty string keeps pins without a
			// category distinct from a category that has that text.
			const FString Category = Pin->PinType.PinCategory.IsNone() ? FString() : Pin->PinType.PinCategory.ToString();
			const UObject* TypeObject = Pin->PinType.PinSubCategoryObject.Get();
			// The parts are added from the outside in. Category "optional", sub-category "byte"
			// and the enum ETextureMipValueMode give "optional/byte<ETextureMipValueMode>", and
			// without the enum object the text ends at "optional/byte".
			const FString Type = (Pin->PinType.PinSubCategory.IsNone() ? Category : Category + TEXT("/") + Pin->PinType.PinSubCategory.ToString())
				+ (TypeObject ? TEXT("<") + TypeObject->GetName() + TEXT(">") : FString());
			// The advanced view is tested first, because such a pin is labelled with both facts at
			// once. A pin that is merely not connectable gets the shorter label, and an ordinary
			// pin gets none.
			const FString Flags = Pin->bAdvancedView ? FString(TEXT(" (advanced, not connectable)"))
								: Pin->bNotConnectable ? FString(TEXT(" (not connectable)"))
													   : FString();
			// The label above claims that an advanced pin is not connectable without looking at
			// that flag, so the claim is checked here. It has to be an EXPECT: the fatal ASSERT
			// macros return without a value and cannot be used in a function that returns a
			// string.
			EXPECT_TRUE(Pin->bNotConnectable || !Pin->bAdvancedView) << "an advanced pin edits a setting";
			// The blank after the type is written only when there is a type, so a pin without one
			// does not end up with two spaces in a row.
			Pins.Add(FString::Printf(TEXT("%s %s%s%s"), Pin->Direction == EGPD_Input ? TEXT("in") : TEXT("out"), *Type, Type.IsEmpty() ? TEXT("") : TEXT(" "),
				*Pin->PinName.ToString()) + Flags);
		}
		return FString::Join(Pins, TEXT(" | "));
	}

	/** Pastes one expression's node as the editor copies it: the expression's lines (one a line), no pins. */
	UMaterialGraphNode* PasteExpression(const TCHAR* ExpressionClass, const TCHAR* ExpressionLines) const
	{
		// Splitting into lines drops empty ones, so the final newline of a literal adds nothing.
		// The lines are joined again with six spaces in front, the indentation of properties in a
		// nested object block.
		TArray<FString> Lines;
		FString(ExpressionLines).ParseIntoArrayLines(Lines);
		// The same name appears three times in the text: in the block that declares the object
		// with its class, in the block that fills in its properties, and in the node's
		// MaterialExpression reference. They must match or the reference would not point at the
		// pasted expression.
		const FString Expression = FString::Printf(TEXT("%s_0"), ExpressionClass);
		const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_0\"\n")
												 TEXT("   Begin Object Class=/Script/Engine.%s Name=\"%s\"\n   End Object\n")
												 TEXT("   Begin Object Name=\"%s\"\n      %s\n   End Object\n")
												 TEXT("   MaterialExpression=\"/Script/Engine.%s'%s'\"\nEnd Object\n"),
			ExpressionClass, *Expression, *Expression, *FString::Join(Lines, TEXT("\n      ")), ExpressionClass, *Expression);
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
		// Anything other than exactly one pasted node gives null, as does a node of another class.
		// Callers assert on the result instead of looking into the set themselves.
		return Pasted.Num() == 1 ? Cast<UMaterialGraphNode>(*Pasted.CreateConstIterator()) : nullptr;
	}

	// The node's first output pin. For an expression with channel outputs that is the unmasked or
	// first declared one, so single channels are looked up by pin name instead.
	UEdGraphPin* Out(const UMaterialExpression* Expression) const { return NodeOf(Expression)->GetOutputPin(0); }
	// FindPinChecked stops the program when the name is not found, so a misspelt pin name ends the
	// run and does not show up as an ordinary test failure. Limiting the search to inputs keeps an
	// output of the same name out.
	UEdGraphPin* In(const UMaterialExpression* Expression, const TCHAR* Name) const { return NodeOf(Expression)->FindPinChecked(Name, EGPD_Input); }
	// The same lookup on the root node, whose input pins stand for the material's own properties,
	// such as Base Color and Roughness.
	UEdGraphPin* RootIn(const TCHAR* Name) const { return Graph->RootNode->FindPinChecked(Name, EGPD_Input); }

	// Plain pointers that own nothing. The material survives collection by its flags, the graph
	// through the material's reference to it, and the expressions through the material's list. An
	// object that leaves those places may be collected while the pointer here still holds its old
	// address.
	UMaterial* Material = nullptr;
	UMaterialGraph* Graph = nullptr;
	UMaterialExpressionConstant3Vector* Tint = nullptr;
	UMaterialExpressionScalarParameter* Brightness = nullptr;
	UMaterialExpressionMultiply* Multiply = nullptr;
	UMaterialExpressionAdd* Add = nullptr;
};

// Checks the graph exactly as SetUp leaves it: the root comes first, the wires match the
// material's inputs, positions and titles come from the expressions, and the material alone is
// enough to keep the graph in memory.
TEST_F(MaterialGraphTest, RebuildingShowsTheRootAndEveryExpressionLinkedAsTheMaterialIs)
{
	// Five nodes are the root plus the four expressions that SetUp adds: Tint, Brightness,
	// Multiply and Add.
	ASSERT_EQ(Graph->Nodes.Num(), 5);
	EXPECT_EQ(Graph->Nodes[0], Graph->RootNode);
	EXPECT_EQ(Graph->RootNode->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), Material->GetName());
	TArray<FString> RootPins;
	for (const UEdGraphPin* Pin : Graph->RootNode->Pins)
	{
		RootPins.Add(Pin->PinName.ToString());
	}
	// The names are joined into one string so that a missing, extra or moved pin shows in context.
	// The order is part of the expectation.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(RootPins, TEXT(",")))),
		"Base Color,Metallic,Specular,Roughness,Anisotropy,Emissive Color,Opacity,Opacity Mask,Normal,Tangent,World Position Offset,Subsurface Color,"
		"Custom Data 0,Custom Data 1,Ambient Occlusion,Refraction (Disabled),Customized UV0,Customized UV1,Customized UV2,Customized UV3,Customized UV4,"
		"Customized UV5,Customized UV6,Customized UV7,Pixel Depth Offset,Shading Model,Surface Thickness,Displacement,Material Attributes,Front Material");
	// A root pin carries an index into Graph->MaterialInputs, and that entry says which material
	// property it stands for. The pin name is only a label, so this ties the label "Emissive
	// Color" to MP_EmissiveColor.
	EXPECT_EQ(Graph->MaterialInputs[RootIn(TEXT("Emissive Color"))->SourceIndex].GetProperty(), MP_EmissiveColor);

	// The whole link array is compared, so this also proves that there is exactly one link and not
	// just that Add is among several.
	EXPECT_EQ(RootIn(TEXT("Base Color"))->LinkedTo, TArray<UEdGraphPin*>{Out(Add)});
	EXPECT_EQ(In(Multiply, TEXT("A"))->LinkedTo, TArray<UEdGraphPin*>{Out(Tint)});
	EXPECT_EQ(In(Multiply, TEXT("B"))->LinkedTo, TArray<UEdGraphPin*>{Out(Brightness)});
	EXPECT_TRUE(In(Add, TEXT("B"))->LinkedTo.IsEmpty());
	EXPECT_EQ(Out(Add)->PinName, FName(TEXT("Output"))) << "an unnamed output gets a name to be found by";
	EXPECT_EQ(NodeOf(Multiply)->NodePosX, -400);
	// The full title is made from the parameter's name and value, while the list title below names
	// only the kind of expression and ignores both.
	EXPECT_EQ(NodeOf(Brightness)->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), TEXT("Brightness\nParam (0.0)"));
	EXPECT_EQ(NodeOf(Brightness)->GetNodeTitle(ENodeTitleType::ListView).ToString(), TEXT("Scalar Parameter"));
	EXPECT_TRUE(Graph->GetSchema()->GetClass()->GetName().Contains(TEXT("Material")));

	// A weak pointer is needed to ask the question at all: after a collection a raw pointer would
	// keep its value whether or not the graph was still there.
	const TWeakObjectPtr<UMaterialGraph> WeakGraph(Graph);
	// The graph lives inside the material, but an outer does not keep its inner objects alive. The
	// graph therefore survives only through Material->MaterialGraph, with the material itself held
	// by RF_Standalone.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	EXPECT_TRUE(WeakGraph.IsValid()) << "the material keeps its editor graph";
}

// First asks the schema which links it would allow, then makes and breaks links through it and
// reads the material's inputs to see that the graph's changes arrive there without a rebuild.
TEST_F(MaterialGraphTest, SchemaRefusesLoopsReplacesAnInputsLinkAndWritesLinksBackIntoTheMaterial)
{
	const UEdGraphSchema* Schema = Graph->GetSchema();
	// A and B are in the order the user would drag, and the answer depends on it: BREAK_OTHERS_A
	// in the second row says that it is A's present link that gives way. The third row is a loop
	// because Multiply already feeds Add, so letting Add feed Multiply would close the circle.
	const struct
	{
		UEdGraphPin* A;
		UEdGraphPin* B;
		FPinConnectionResponse Expected;
		const char* Why;
	} Cases[] = {
		{Out(Brightness), In(Add, TEXT("B")), FPinConnectionResponse(CONNECT_RESPONSE_MAKE, TEXT("")), "an output feeds many inputs"},
		{In(Add, TEXT("A")), Out(Tint), FPinConnectionResponse(CONNECT_RESPONSE_BREAK_OTHERS_A, TEXT("Replace existing connections")), "an input reads one output"},
		{Out(Add), In(Multiply, TEXT("A")), FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Connection would cause loop")), "Multiply would read itself"},
		{Out(Tint), Out(Add), FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Directions are not compatible")), "two outputs"},
		{Out(Add), In(Add, TEXT("B")), FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Both are on the same node")), "one node"},
	};
	// CanCreateConnection only answers and links nothing, so the pins gathered in the table stay
	// as they were and the rows cannot influence each other.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(Schema->CanCreateConnection(Case.A, Case.B), Case.Expected);
	}

	// Brightness already feeds Multiply's B. Linking it to Roughness as well shows that an output
	// keeps its earlier links, while the material's Roughness input is filled in by the same call.
	ASSERT_TRUE(Schema->TryCreateConnection(Out(Brightness), RootIn(TEXT("Roughness"))));
	EXPECT_EQ(Material->Roughness.Expression, Brightness);
	// Add's A reads Multiply at this point, so this link replaces one. Three things have to
	// follow: the new link, the new expression in the material's input, and Multiply's output left
	// with no link.
	ASSERT_TRUE(Schema->TryCreateConnection(Out(Tint), In(Add, TEXT("A"))));
	EXPECT_EQ(Add->A.Expression, Tint) << "the replaced link is gone from the material too";
	EXPECT_TRUE(Out(Multiply)->LinkedTo.IsEmpty());
	// Breaking the pins' link has to clear the material's input too, since an expression left
	// behind there would still be compiled.
	Schema->BreakSinglePinLink(RootIn(TEXT("Base Color")), Out(Add));
	EXPECT_EQ(Material->BaseColor.Expression, nullptr);

	// The position is written straight into the node, which does not touch the expression.
	// LinkMaterialExpressionsFromGraph then carries it over, replacing the -200 that SetUp gave
	// Add.
	NodeOf(Add)->NodePosX = 96;
	Graph->LinkMaterialExpressionsFromGraph();
	EXPECT_EQ(Add->MaterialExpressionEditorX, 96) << "a node moved on the graph moves its expression";
}

// Creates each expression class directly and compares its pins as text. The rows cover how inputs
// are typed, which settings appear as pins, and how outputs are named and coloured.
TEST_F(MaterialGraphTest, NodesShowInputsByNeedPropertiesAsPinsAndEachChannelAsAnOutput)
{
	// Classes whose headers are included here use StaticClass; the others are found by their
	// script path, which gives null for an unknown name. Why serves as the failure trace and as
	// the reason the row exists. A setting is listed as an input as well, and only the "not
	// connectable" text tells it from a real input.
	const struct
	{
		UClass* Class;
		const TCHAR* Pins;
		const char* Why;
	} Cases[] = {
		{UMaterialExpressionMultiply::StaticClass(), TEXT("in optional/red A | in optional/red B | out Output"), "open inputs use their constants"},
		{UMaterialExpressionOneMinus::StaticClass(), TEXT("in required Input | out Output"), "an unlabelled input gets a name to be found by"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionLogarithm")), TEXT("in required Input | out Output"),
			"a catalogue expression's one input, named as the engine writes it"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionPower")), TEXT("in required Base | in optional/red Exp | out Output"),
			"a catalogue expression's metadata, a shortened name"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionIf")),
			TEXT("in required A | in optional/red B | in required A > B | in optional A == B | in required A < B | in optional/red Equals Threshold (advanced, not connectable) | out Output"),
			"the comparison inputs' short names"},
		{UMaterialExpressionTextureSample::StaticClass(),
			TEXT("in optional/byte UVs | in optional Tex | in optional Apply View MipBias | in optional/byte<ETextureMipValueMode> MipValueMode (advanced, not connectable) | ")
				TEXT("in optional/byte<ESamplerSourceMode> Sampler Source (advanced, not connectable) | in optional/byte<EMaterialSamplerType> Sampler Type (advanced, not connectable) | ")
					TEXT("out mask RGB | out mask/red R | out mask/green G | out mask/blue B | out mask/alpha A | out mask/rgba RGBA"),
			"named channel outputs; the settings the class and its base show as pins, its own first"},
		{UMaterialExpressionTextureSampleParameter2D::StaticClass(),
			TEXT("in optional/byte UVs | in optional Apply View MipBias | in optional/byte<ETextureMipValueMode> MipValueMode (advanced, not connectable) | ")
				TEXT("in optional/byte<ESamplerSourceMode> Sampler Source (advanced, not connectable) | in optional/byte<EMaterialSamplerType> Sampler Type (advanced, not connectable) | ")
					TEXT("out mask RGB | out mask/red R | out mask/green G | out mask/blue B | out mask/alpha A | out mask/rgba RGBA"),
			"a texture parameter takes no texture object"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionTextureSampleParameterCube")),
			TEXT("in optional/byte UVs | in optional Apply View MipBias | in optional/byte<ETextureMipValueMode> MipValueMode (advanced, not connectable) | ")
				TEXT("in optional/byte<ESamplerSourceMode> Sampler Source (advanced, not connectable) | in optional/byte<EMaterialSamplerType> Sampler Type (advanced, not connectable) | ")
					TEXT("out mask RGB | out mask/red R | out mask/green G | out mask/blue B | out mask/alpha A | out mask/rgba RGBA"),
			"a catalogue texture parameter samples as its C++ base does"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionTextureObject")),
			TEXT("in optional/byte<EMaterialSamplerType> Sampler Type (advanced, not connectable) | out Output"), "a texture object is its texture, with the base's setting"},
		{UMaterialExpressionVertexColor::StaticClass(),
			TEXT("out mask Output | out mask/red Output2 | out mask/green Output3 | out mask/blue Output4 | out mask/alpha Output5"),
			"unlabelled channel outputs numbered from 2"},
		{UMaterialExpressionConstant2Vector::StaticClass(),
			TEXT("in optional/red X (not connectable) | in optional/red Y (not connectable) | out mask Output | out mask/red Output2 | "
				 "out mask/green Output3"),
			"property pins named as the details panel names them, one channel each; the output of both channels names none, then each"},
		{UMaterialExpressionConstant3Vector::StaticClass(), TEXT("in optional/rgb Constant (not connectable) | out mask Output | out mask/red Output2 | "
																"out mask/green Output3 | out mask/blue Output4"),
			"a colour without its alpha is a three-channel pin"},
		{UMaterialExpressionStaticSwitchParameter::StaticClass(),
			TEXT("in required True | in required False | in optional/bool Default Value (not connectable) | out Output"),
			"an inherited property pin, named with its words apart"},
		{UMaterialExpressionScalarParameter::StaticClass(), TEXT("in optional/red Default Value (not connectable) | out Output"),
			"a parameter's default value is its primary pin"},
		{UMaterialExpressionVectorParameter::StaticClass(),
			TEXT("in optional/rgba Default Value (not connectable) | out mask Output | out mask/red Output2 | out mask/green Output3 | out mask/blue Output4 | ")
				TEXT("out mask/alpha Output5"),
			"a colour parameter's default value is its primary pin"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionComponentMask")),
			TEXT("in required Input | in optional/bool R (advanced, not connectable) | in optional/bool G (advanced, not connectable) | "
				 "in optional/bool B (advanced, not connectable) | in optional/bool A (advanced, not connectable) | out Output"),
			"a catalogue expression's property pins, among the advanced ones"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionWorldPosition")),
			TEXT("in optional/byte<EWorldPositionIncludedOffsets> Shader Offsets (advanced, not connectable) | out mask XYZ | out mask XY | out mask/blue Z"),
			"a catalogue expression's declared outputs"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionScreenPosition")), TEXT("out mask ViewportUV | out mask PixelPosition"),
			"two outputs of the same channels"},
		{UMaterialExpressionTextureCoordinate::StaticClass(),
			TEXT("in optional/int Coordinate Index (not connectable) | in optional/red UTiling (advanced, not connectable) | "
				 "in optional/red VTiling (advanced, not connectable) | in optional/bool Un Mirror U (advanced, not connectable) | "
				 "in optional/bool Un Mirror V (advanced, not connectable) | out Output"),
			"the index a primary pin, tiling and mirroring pins of the advanced view"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionClamp")),
			TEXT("in required Input | in optional/red Min | in optional/red Max | in optional/byte<EClampMode> Clamp Mode (advanced, not connectable) | out Output"),
			"a catalogue enumeration shown as an advanced pin"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionRotator")),
			TEXT("in optional/int Coordinate | in optional Time | in optional/red Center X (advanced, not connectable) | ")
				TEXT("in optional/red Center Y (advanced, not connectable) | in optional/red Speed (advanced, not connectable) | out Output"),
			"an open input standing for an unsigned setting is an integer"},
	};
	// The expressions pile up in the one material as the loop runs. That does no harm, because
	// each row looks up its node by the expression it has just made.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Fatal, because a null class would otherwise be passed to NewObject. It catches a path in
		// the table that names no loaded class.
		ASSERT_NE(Case.Class, nullptr);
		// The class is known only at run time, so AddExpression with its compile-time type cannot
		// be used. The two steps it performs, creating and listing, are repeated here.
		UMaterialExpression* Expression = NewObject<UMaterialExpression>(Material, Case.Class);
		Material->Expressions.Add(Expression);
		Graph->RebuildGraph();
		// Both sides are turned into std::string so that Google Test prints readable text when
		// they differ.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(NodeOf(Expression)))), std::string(TCHAR_TO_UTF8(Case.Pins)));
	}
	// The last row is the Rotator, which has advanced pins: its centre and speed settings. That
	// makes it a valid subject here, since the check is about a node that has something to hide.
	EXPECT_EQ(NodeOf(Material->GetExpressions().Last())->AdvancedPinDisplay, ENodeAdvancedPins::Hidden) << "advanced pins start hidden";
}

// Unlike the test before it, this one creates its expressions through UMaterialEditingLibrary, so
// the caption and pins are those of an expression that has gone through the tools' own creation
// path.
TEST_F(MaterialGraphTest, EveryAddedExpressionIsMadeInAMaterialWithTheEnginesCaptionAndPins)
{
	// Each expression as the material tools make it: its caption, then its node's pins.
	const struct
	{
		// Name leaves out the common prefix: "SphereMask" stands for the class
		// MaterialExpressionSphereMask, and the loop puts the path together. Caption is the full
		// title, in which a line break separates the main caption from the smaller line below it,
		// such as "Input Data".
		const TCHAR* Name;
		const TCHAR* Caption;
		const TCHAR* Pins;
	} Cases[] = {
		{TEXT("SphereMask"), TEXT("SphereMask"), TEXT("in required A | in required B | in optional/red Radius | in optional/red Hardness | out Output")},
		{TEXT("BumpOffset"), TEXT("BumpOffset"), TEXT("in optional/int Coordinate | in required Height | in optional/red HeightRatioInput | out Output")},
		{TEXT("RotateAboutAxis"), TEXT("RotateAboutAxis"),
			TEXT("in required NormalizedRotationAxis | in required RotationAngle | in required PivotPoint | ")
				TEXT("in required Position | in optional/red Period (advanced, not connectable) | out Output")},
		{TEXT("Arcsine"), TEXT("Arcsine"), TEXT("in required Input | out Output")},
		{TEXT("ArcsineFast"), TEXT("ArcsineFast"), TEXT("in required Input | out Output")},
		{TEXT("Arccosine"), TEXT("Arccosine"), TEXT("in required Input | out Output")},
		{TEXT("ArccosineFast"), TEXT("ArccosineFast"), TEXT("in required Input | out Output")},
		{TEXT("Arctangent"), TEXT("Arctangent"), TEXT("in required Input | out Output")},
		{TEXT("ArctangentFast"), TEXT("ArctangentFast"), TEXT("in required Input | out Output")},
		{TEXT("Arctangent2"), TEXT("Arctangent2"), TEXT("in required Y | in required X | out Output")},
		{TEXT("Arctangent2Fast"), TEXT("Arctangent2Fast"), TEXT("in required Y | in required X | out Output")},
		{TEXT("Length"), TEXT("Length"), TEXT("in required Input | out Output")},
		{TEXT("Modulo"), TEXT("Modulo"), TEXT("in required A | in required B | out Output")},
		{TEXT("DDX"), TEXT("DDX"), TEXT("in required Value | out Output")},
		{TEXT("DDY"), TEXT("DDY"), TEXT("in required Value | out Output")},
		{TEXT("ConstantBiasScale"), TEXT("ConstantBiasScale"),
			TEXT("in required Input | in optional/red Bias (advanced, not connectable) | ")
				TEXT("in optional/red Scale (advanced, not connectable) | out Output")},
		{TEXT("DeriveNormalZ"), TEXT("DeriveNormalZ"), TEXT("in required InXY | out Output")},
		{TEXT("BlackBody"), TEXT("BlackBody"), TEXT("in required Temp | out Output")},
		{TEXT("ViewSize"), TEXT("ViewSize\nInput Data"), TEXT("out Output")},
		{TEXT("ObjectOrientation"), TEXT("ObjectOrientation\nInput Data"), TEXT("out Output")},
		{TEXT("LightmapUVs"), TEXT("LightmapUVs\nInput Data"), TEXT("out mask Output")},
		{TEXT("SkyAtmosphereViewLuminance"), TEXT("SkyAtmosphereViewLuminance"), TEXT("in required WorldDirection | out Output")},
		{TEXT("SkyAtmosphereDistantLightScatteredLuminance"), TEXT("SkyAtmosphereDistantLightScatteredLuminance"), TEXT("out Output")},
		{TEXT("VertexTangentWS"), TEXT("VertexTangentWS"), TEXT("out Output")},
		{TEXT("DeltaTime"), TEXT("DeltaTime\nInput Data"), TEXT("out Output")},
		{TEXT("EyeAdaptation"), TEXT("EyeAdaptation\nInput Data"), TEXT("out Output")},
		{TEXT("PerInstanceFadeAmount"), TEXT("PerInstanceFadeAmount\nInput Data"), TEXT("out Output")},
		{TEXT("IsOrthographic"), TEXT("IsOrthographic\nInput Data"), TEXT("out Output")},
		{TEXT("DepthFade"), TEXT("Depth Fade"), TEXT("in optional/red Opacity | in optional/red FadeDistance | out Output")},
		{TEXT("Exponential"), TEXT("Exp"), TEXT("in required Input | out Output")},
		{TEXT("Exponential2"), TEXT("Exp2"), TEXT("in required Input | out Output")},
		{TEXT("InverseLinearInterpolate"), TEXT("InvLerp"), TEXT("in optional/red A | in optional/red B | in optional/red Value | out Output")},
		{TEXT("HsvToRgb"), TEXT("HSVToRGB"), TEXT("in required Input | out Output")},
		{TEXT("RgbToHsv"), TEXT("RGBToHSV"), TEXT("in required Input | out Output")},
		{TEXT("ReflectionVectorWS"), TEXT("Reflection Vector\nInput Data"),
			TEXT("in optional CustomWorldNormal | ")
				TEXT("in optional/bool Normalize custom world normal (advanced, not connectable) | out Output")},
		{TEXT("DistanceCullFade"), TEXT("Distance Cull Fade\nInput Data"), TEXT("out Output")},
		{TEXT("ParticleRadius"), TEXT("Particle Radius\nInput Data"), TEXT("out Output")},
		{TEXT("ObjectLocalBounds"), TEXT("Object Local Bounds\nInput Data"), TEXT("out mask Half Extents | out mask Extents | out mask Min | out mask Max")},
		{TEXT("LightVector"), TEXT("Light Vector"), TEXT("out Output")},
		{TEXT("ObjectBounds"), TEXT("Object Bounds\nInput Data"), TEXT("out Output")},
		{TEXT("ObjectRadius"), TEXT("Object Radius\nInput Data"), TEXT("out Output")},
		{TEXT("PreSkinnedPosition"), TEXT("Pre-Skinned Local Position (deprecated)\nInput Data"), TEXT("out mask Output")},
		{TEXT("PreSkinnedNormal"), TEXT("Pre-Skinned Local Normal\nInput Data"), TEXT("out mask Output")},
		{TEXT("ParticleColor"), TEXT("Particle Color"),
			TEXT("out mask RGB | out mask/red R | out mask/green G | ")
				TEXT("out mask/blue B | out mask/alpha A | out mask/rgba RGBA")},
		{TEXT("ParticleRelativeTime"), TEXT("Particle Relative Time"), TEXT("out Output")},
		{TEXT("ParticleRandom"), TEXT("Particle Random Value"), TEXT("out Output")},
		{TEXT("ParticleSize"), TEXT("Particle Size"), TEXT("out Output")},
		{TEXT("ParticleSpeed"), TEXT("Particle Speed"), TEXT("out Output")},
		{TEXT("ParticleDirection"), TEXT("Particle Direction"), TEXT("out Output")},
		{TEXT("Transform"), TEXT("Tangent Space to World Space"),
			TEXT("in required Input | in optional/byte<EMaterialVectorCoordTransformSource> Source (advanced, not connectable) | ")
				TEXT("in optional/byte<EMaterialVectorCoordTransform> Destination (advanced, not connectable) | out Output")},
		{TEXT("SceneColor"), TEXT("Scene Color\nInput Data"),
			TEXT("in optional/rg UVs | in optional/byte<EMaterialSceneAttributeInputMode> Input Mode (advanced, not connectable) | ")
				TEXT("out mask RGB | out mask/alpha A")},
		{TEXT("SceneDepth"), TEXT("Scene Depth\nInput Data"),
			TEXT("in optional/rg UVs | ")
				TEXT("in optional/byte<EMaterialSceneAttributeInputMode> Input Mode (advanced, not connectable) | out mask/red Output")},
		{TEXT("PerInstanceCustomData"), TEXT("PerInstanceCustomData[0]\nInput Data"),
			TEXT("in optional/red DefaultValue | ")
				TEXT("in optional/int Data Index (advanced, not connectable) | out Output")},
		{TEXT("PerInstanceCustomData3Vector"), TEXT("PerInstanceCustomData[0, 1, 2]\nInput Data"),
			TEXT("in optional/rgba DefaultValue | ")
				TEXT("in optional/int Data Index (advanced, not connectable) | out Output")},
		{TEXT("SceneTexture"), TEXT("SceneTexture:SceneColor\nInput Data"),
			TEXT("in optional UVs | in optional/byte<ESceneTextureId> Scene Texture Id (advanced, not connectable) | ")
				TEXT("in optional/bool Filtered (advanced, not connectable) | out mask/rgba Color | out Size | out InvSize")},
		{TEXT("DynamicParameter"), TEXT("Dynamic Parameter\nInput Data"),
			TEXT("in optional/rgba Default Value (not connectable) | in optional/int Parameter Index (not connectable) | out mask/red Param1 | ")
				TEXT("out mask/green Param2 | out mask/blue Param3 | out mask/alpha Param4 | out mask RGB | out mask/rgba RGBA")},
		{TEXT("TransformPosition"), TEXT("TransformPosition\nLocal Space to Local Space"),
			TEXT("in required Input | in optional/byte<EMaterialPositionTransformSource> Source (advanced, not connectable) | ")
				TEXT("in optional/byte<EMaterialPositionTransformSource> Destination (advanced, not connectable) | out Output")},
		{TEXT("ParticleSubUV"), TEXT("Particle SubUV"),
			TEXT("in optional/byte UVs | in optional Tex | in optional Apply View MipBias | in optional/byte<ETextureMipValueMode> MipValueMode (advanced, not connectable) | ")
				TEXT("in optional/byte<ESamplerSourceMode> Sampler Source (advanced, not connectable) | in optional/byte<EMaterialSamplerType> Sampler Type (advanced, not connectable) | ")
					TEXT("out mask RGB | out mask/red R | out mask/green G | out mask/blue B | out mask/alpha A | out mask/rgba RGBA")},
		{TEXT("AntialiasedTextureMask"), TEXT("'Param'\nAAMasked Param2D"),
			TEXT("in optional/byte UVs | in optional Apply View MipBias | in optional/byte<ETextureMipValueMode> MipValueMode (advanced, not connectable) | ")
				TEXT("in optional/byte<ESamplerSourceMode> Sampler Source (advanced, not connectable) | in optional/byte<EMaterialSamplerType> Sampler Type (advanced, not connectable) | ")
					TEXT("out mask/red Output")},
		{TEXT("ParticlePositionWS"), TEXT("Particle Position (Absolute)"), TEXT("out Output")},
		{TEXT("LocalPosition"), TEXT("Local Position\nInput Data"), TEXT("out mask XYZ | out mask XY | out mask/blue Z")},
		{TEXT("ViewProperty"), TEXT("Field Of View\nView Property"),
			TEXT("in optional/byte<EMaterialExposedViewProperty> View Property (advanced, not connectable) | out Property | out InvProperty")},
		{TEXT("VectorNoise"), TEXT("Vector Noise\nCellnoise"),
			TEXT("in required World Position | in optional/byte<EVectorNoiseFunction> Function (advanced, not connectable) | ")
				TEXT("in optional/int Quality (advanced, not connectable) | in optional/bool Tiling (advanced, not connectable) | ")
					TEXT("in optional/int Tile Size (advanced, not connectable) | out Output")},
		{TEXT("DistanceToNearestSurface"), TEXT("DistanceToNearestSurface"), TEXT("in optional World Position | out Output")},
		{TEXT("DistanceFieldGradient"), TEXT("DistanceFieldGradient"), TEXT("in optional World Position | out Output")},
		{TEXT("SkyAtmosphereLightDirection"), TEXT("SkyAtmosphereLightDirection[0]"), TEXT("in optional/int Light Index (not connectable) | out Output")},
		{TEXT("SkyAtmosphereLightIlluminance"), TEXT("SkyAtmosphereLightIlluminance[0]"),
			TEXT("in required World Position | in optional/int Light Index (not connectable) | out Output")},
		{TEXT("SkyAtmosphereLightIlluminanceOnGround"), TEXT("SkyAtmosphereLightIlluminanceOnGround[0]"), TEXT("in optional/int Light Index (not connectable) | out Output")},
		{TEXT("SkyAtmosphereLightDiskLuminance"), TEXT("SkyAtmosphereLightDiskLuminance[0]"),
			TEXT("in required DiskAngularDiameterOverride | in optional/int Light Index (not connectable) | out Output")},
		{TEXT("SkyAtmosphereAerialPerspective"), TEXT("SkyAtmosphereAerialPerspective"), TEXT("in required World Position | out Output")},
		{TEXT("DotProduct"), TEXT("Dot"), TEXT("in required A | in required B | out Output")},
		{TEXT("AppendVector"), TEXT("Append"), TEXT("in required A | in required B | out Output")},
		{TEXT("CrossProduct"), TEXT("Cross"), TEXT("in required A | in required B | out Output")},
		{TEXT("SquareRoot"), TEXT("Sqrt"), TEXT("in required Input | out Output")},
		{TEXT("CameraPositionWS"), TEXT("Camera Position\nInput Data"), TEXT("out Output")},
		{TEXT("CameraVectorWS"), TEXT("Camera Vector\nInput Data"), TEXT("out Output")},
		{TEXT("TextureObject"), TEXT("Texture Object"), TEXT("in optional/byte<EMaterialSamplerType> Sampler Type (advanced, not connectable) | out Output")},
		{TEXT("ComponentMask"), TEXT("Mask ( )"),
			TEXT("in required Input | in optional/bool R (advanced, not connectable) | in optional/bool G (advanced, not connectable) | ")
				TEXT("in optional/bool B (advanced, not connectable) | in optional/bool A (advanced, not connectable) | out Output")},
		{TEXT("Time"), TEXT("Time\nInput Data"), TEXT("out Output")},
		{TEXT("PixelDepth"), TEXT("PixelDepth\nInput Data"), TEXT("out mask/red Output")},
		{TEXT("ObjectPositionWS"), TEXT("Object Position  (Absolute)\nInput Data"), TEXT("out Output")},
		{TEXT("ActorPositionWS"), TEXT("Actor Position (Absolute)\nInput Data"), TEXT("out Output")},
		{TEXT("WorldPosition"), TEXT("Absolute World Position\nInput Data"),
			TEXT("in optional/byte<EWorldPositionIncludedOffsets> Shader Offsets (advanced, not connectable) | out mask XYZ | out mask XY | out mask/blue Z")},
		{TEXT("StaticBool"), TEXT("Static Bool (False)\nInput Data"), TEXT("in optional/bool Value (not connectable) | out Output")},
		{TEXT("Noise"), TEXT("Noise\nSimplex - Texture Based"), TEXT("in required World Position | in required FilterWidth | out Output")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		UClass* Class = FindObject<UClass>(nullptr, *FString::Printf(TEXT("/Script/Engine.MaterialExpression%s"), Case.Name));
		// Stops at the first name that has no class. As the assertion is fatal, the rows after it
		// are not run, and the trace tells which row it was.
		ASSERT_NE(Class, nullptr);
		// The library lists the new expression in the material by itself, so nothing is added to
		// Expressions here. Adding it again would list it twice.
		UMaterialExpression* Expression = UMaterialEditingLibrary::CreateMaterialExpression(Material, Class, -900, 64);
		ASSERT_NE(Expression, nullptr);
		// The library call changes the material, and the rebuild then makes the node that both
		// checks below look up.
		Graph->RebuildGraph();
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeOf(Expression)->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), std::string(TCHAR_TO_UTF8(Case.Caption)));
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(NodeOf(Expression)))), std::string(TCHAR_TO_UTF8(Case.Pins)));
	}
}

// Changes the spaces of one expression step by step and checks which inputs it offers. Periodic
// World on either side adds the tile size, First Person on either side adds the interpolation
// alpha, and with both present the tile size comes first.
TEST_F(MaterialGraphTest, TransformPositionHasTheInputsOfTheSpacesItIsSetTo)
{
	// Each pair of spaces, set as the details panel sets them, and the input pins the node then has.
	const struct
	{
		// The first two rows put the special space once in the source and once in the destination,
		// the third uses both, and the last uses neither. Since the same expression is reused
		// throughout, the last row also proves that inputs no longer needed disappear again.
		EMaterialPositionTransformSource Source;
		EMaterialPositionTransformSource Destination;
		const TCHAR* Inputs;
	} Cases[] = {
		{TRANSFORMPOSSOURCE_PeriodicWorld, TRANSFORMPOSSOURCE_Local, TEXT("Input | Periodic World Tile Size")},
		{TRANSFORMPOSSOURCE_World, TRANSFORMPOSSOURCE_FirstPersonTranslatedWorld, TEXT("Input | First Person Interpolation Alpha")},
		{TRANSFORMPOSSOURCE_FirstPersonTranslatedWorld, TRANSFORMPOSSOURCE_PeriodicWorld, TEXT("Input | Periodic World Tile Size | First Person Interpolation Alpha")},
		{TRANSFORMPOSSOURCE_Local, TRANSFORMPOSSOURCE_World, TEXT("Input")},
	};
	UMaterialExpressionTransformPosition* Transform = Cast<UMaterialExpressionTransformPosition>(
		UMaterialEditingLibrary::CreateMaterialExpression(Material, UMaterialExpressionTransformPosition::StaticClass(), -400, 0));
	ASSERT_NE(Transform, nullptr);
	for (const auto& Case : Cases)
	{
		// Plain assignments, which tell the expression nothing. The change event sent below is
		// what lets it react, as an edit in the details panel would.
		Transform->TransformSourceType = Case.Source;
		Transform->TransformType = Case.Destination;
		// Both settings have changed, but the event names only TransformType. One notification
		// after both assignments is enough, and the expression then works from the two values
		// together.
		FPropertyChangedEvent Changed(Transform->GetClass()->FindPropertyByName(TEXT("TransformType")));
		Transform->PostEditChangeProperty(Changed);
		// Has to follow the event, because the node's pins are made from the inputs the expression
		// offers at the time of the rebuild.
		Graph->RebuildGraph();
		TArray<FString> Inputs;
		for (const UEdGraphPin* Pin : NodeOf(Transform)->Pins)
		{
			// Source and Destination are shown as input pins too, but as settings that cannot be
			// connected. Leaving those out keeps only the inputs that take a link.
			if (Pin->Direction == EGPD_Input && !Pin->bNotConnectable)
			{
				Inputs.Add(Pin->PinName.ToString());
			}
		}
		// The node's title is printed on failure because it names the two spaces, which tells the
		// rows apart without a trace.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Inputs, TEXT(" | ")))), std::string(TCHAR_TO_UTF8(Case.Inputs)))
			<< TCHAR_TO_UTF8(*NodeOf(Transform)->GetNodeTitle(ENodeTitleType::FullTitle).ToString());
	}
}

// Pastes expressions whose text has no line for the name and checks that the name a new object
// starts with is still there. If pasting cleared the field, the editor's short form would lose the
// name.
TEST_F(MaterialGraphTest, ANameTheEditorLeavesOutIsTheClassDefault)
{
	// The editor writes a parameter's, a function input's or output's name only where it differs from a new one's.
	const struct
	{
		// The name sits in a different field in each of the three classes, so each row brings its
		// own accessor. Its static_cast is right only for an expression of the class in the same
		// row, so the class and the accessor must be changed together.
		const TCHAR* ExpressionClass;
		TFunction<FName(const UMaterialExpression*)> NameOf;
		const char* Name;
	} Cases[] = {
		{TEXT("MaterialExpressionScalarParameter"), [](const UMaterialExpression* E) { return static_cast<const UMaterialExpressionParameter*>(E)->ParameterName; }, "Param"},
		{TEXT("MaterialExpressionFunctionInput"), [](const UMaterialExpression* E) { return static_cast<const UMaterialExpressionFunctionInput*>(E)->InputName; }, "In"},
		{TEXT("MaterialExpressionFunctionOutput"), [](const UMaterialExpression* E) { return static_cast<const UMaterialExpressionFunctionOutput*>(E)->OutputName; }, "Result"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.ExpressionClass));
		// The only property given is the position, which shows that the expression's block was
		// read while saying nothing about the name. The class is filled in five times: for the
		// declaration, its object name, the property block, and the class and object in the
		// reference.
		const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_0\"\n")
												 TEXT("   Begin Object Class=/Script/Engine.%s Name=\"%s_0\"\n   End Object\n")
												 TEXT("   Begin Object Name=\"%s_0\"\n      MaterialExpressionEditorX=-300\n   End Object\n")
												 TEXT("   MaterialExpression=\"/Script/Engine.%s'%s_0'\"\n   NodePosX=-300\nEnd Object\n"),
			Case.ExpressionClass, Case.ExpressionClass, Case.ExpressionClass, Case.ExpressionClass, Case.ExpressionClass);
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
		ASSERT_EQ(Pasted.Num(), 1);
		const UMaterialGraphNode* Node = Cast<UMaterialGraphNode>(*Pasted.CreateConstIterator());
		// Both parts are needed before the accessor runs: the pasted node must be a material node,
		// and its reference must have found the expression in the text.
		ASSERT_TRUE(Node && Node->MaterialExpression);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Case.NameOf(Node->MaterialExpression).ToString())), Case.Name);
	}
}

// Links one channel of a vertex colour and follows it from the pin to the input's index and mask,
// then back from the mask to the pin.
TEST_F(MaterialGraphTest, ALinkToAChannelOutputReadsThatChannelAndIsShownOnItsPin)
{
	UMaterialExpressionVertexColor* Color = AddExpression<UMaterialExpressionVertexColor>(-800);
	// The vertex colour is added after SetUp's rebuild, so it has no node until this one.
	Graph->RebuildGraph();
	// The outputs are Output, Output2, Output3 and so on, with the unmasked one first, red second
	// and green third. Output3 is therefore green and has index 2.
	UEdGraphPin* Green = NodeOf(Color)->FindPinChecked(TEXT("Output3"), EGPD_Output);
	ASSERT_TRUE(Graph->GetSchema()->TryCreateConnection(Green, In(Add, TEXT("B"))));
	EXPECT_EQ(Add->B.Expression, Color);
	EXPECT_EQ(Add->B.OutputIndex, 2);
	// The order is Mask, R, G, B, A. The leading 1 says that a mask applies at all, and the single
	// 1 after it picks green.
	EXPECT_EQ((TArray<int32>{Add->B.Mask, Add->B.MaskR, Add->B.MaskG, Add->B.MaskB, Add->B.MaskA}), (TArray<int32>{1, 0, 1, 0, 0}));

	// An input written before inputs kept an output index (index 0 with a mask) finds its output by the mask.
	Add->B.OutputIndex = 0;
	// The mask still says green while the index now says output 0, the unmasked one. A rebuild
	// that trusted the index alone would draw the wire from Output and show a different value from
	// the one the input reads.
	Graph->RebuildGraph();
	// The pins are looked up again after the rebuild and not taken from Green, which was found on
	// the node as it was before.
	EXPECT_EQ(In(Add, TEXT("B"))->LinkedTo, TArray<UEdGraphPin*>{NodeOf(Color)->FindPinChecked(TEXT("Output3"), EGPD_Output)});
}

// A round trip: each block of property lines is pasted, the node is exported again, and the
// exported block has to equal the input. A setting that is dropped on reading, or a default that
// is written although it need not be, shows up as a difference.
TEST_F(MaterialGraphTest, PastedExpressionsKeepTheSettingsTheEditorWritesAndWriteThemBack)
{
	// Each expression block as the editor writes it: only what differs from its class's defaults, which differ by class.
	const struct
	{
		// Lines is both the input and the expected output, so its lines must stand in the order in
		// which the editor writes them, and a line that only repeats the class default would fail
		// because it is not written back. This is why some rows give bCollapsed=True and others
		// False. OutputPins is null where the flags' effect on the outputs is not checked.
		const TCHAR* NodeClass;
		const TCHAR* ExpressionClass;
		const TCHAR* Lines;
		const TCHAR* OutputPins = nullptr;
	} Cases[] = {
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionMultiply"),
			TEXT("ConstB=2.000000\nMaterialExpressionEditorX=-300\nbRealtimePreview=True\nbCommentBubbleVisible=True\nbShowOutputNameOnPin=True\n")
				TEXT("bShowMaskColorsOnPin=False\nbHidePreviewWindow=True\nbCollapsed=False\nbShowInputs=False\nbShowOutputs=False\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionTextureSample"), TEXT("MaterialExpressionEditorX=-300\nbShowOutputNameOnPin=False\nbCollapsed=True\n"),
			TEXT("out mask Output | out mask/red Output2 | out mask/green Output3 | out mask/blue Output4 | out mask/alpha Output5 | out mask/rgba Output6")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionStaticSwitchParameter"), TEXT("ParameterName=\"Detail\"\nMaterialExpressionEditorX=-300\nbHidePreviewWindow=False\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionScalarParameter"),
			TEXT("DefaultValue=0.500000\nbUseCustomPrimitiveData=True\nPrimitiveDataIndex=2\nSliderMin=0.100000\nSliderMax=0.900000\n")
				TEXT("ParameterName=\"Roughness\"\nMaterialExpressionEditorX=-300\nbCollapsed=False\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionVectorParameter"),
			TEXT("bUseCustomPrimitiveData=True\nPrimitiveDataIndex=4\nParameterName=\"Tint\"\nMaterialExpressionEditorX=-300\nbCollapsed=True\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionFunctionOutput"),
			TEXT("OutputName=\"Albedo\"\nbLastPreviewed=True\nMaterialExpressionEditorX=-300\nbCollapsed=True\nbShowOutputs=True\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionClamp"), TEXT("ClampMode=CMODE_ClampMax\nMaxDefault=2.000000\nMaterialExpressionEditorX=-300\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionRotator"), TEXT("Speed=0.500000\nConstCoordinate=1\nMaterialExpressionEditorX=-300\nbCollapsed=False\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionWorldPosition"), TEXT("MaterialExpressionEditorX=-300\nbShowOutputNameOnPin=False\nbShowMaskColorsOnPin=False\n"),
			TEXT("out Output | out Output2 | out Output3")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionTextureObject"), TEXT("MaterialExpressionEditorX=-300\nbCollapsed=True\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionPanner"),
			TEXT("SpeedX=0.100000\nSpeedY=-0.200000\nConstCoordinate=1\nbFractionalPart=True\nMaterialExpressionEditorX=-300\nbCollapsed=False\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionTime"), TEXT("bIgnorePause=True\nbOverride_Period=True\nPeriod=4.000000\nMaterialExpressionEditorX=-300\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionFresnel"), TEXT("Exponent=3.000000\nBaseReflectFraction=0.100000\nMaterialExpressionEditorX=-300\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionObjectPositionWS"), TEXT("OriginType=CameraRelative\nMaterialExpressionEditorX=-300\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionNoise"), TEXT("WorldPositionOriginType=CameraRelative\nScale=2.000000\nMaterialExpressionEditorX=-300\n")},
		{TEXT("MaterialGraphNode"), TEXT("MaterialExpressionStaticSwitchParameter"), TEXT("DynamicBranch=True\nParameterName=\"Detail\"\nMaterialExpressionEditorX=-300\n")},
		{TEXT("MaterialGraphNode_Comment"), TEXT("MaterialExpressionComment"),
			TEXT("SizeX=400\nSizeY=200\nText=\"Notes\"\nbCommentBubbleVisible_InDetailsPanel=True\nbColorCommentBubble=True\nbGroupMode=False\n")
				TEXT("MaterialExpressionEditorX=-300\nbCommentBubbleVisible=True\n")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.ExpressionClass));
		// Each line gets the six-space indentation of a nested block and its newline back. The
		// result goes into the pasted text and is later compared with the exported one, so the
		// spacing has to match exactly.
		TArray<FString> Lines;
		FString(Case.Lines).ParseIntoArrayLines(Lines);
		FString Block;
		for (const FString& Line : Lines)
		{
			Block += TEXT("      ") + Line + TEXT("\n");
		}
		const FString Expression = FString::Printf(TEXT("%s_0"), Case.ExpressionClass);
		// A comment node is a class of its own and refers to its expression under the name
		// MaterialExpressionComment and not MaterialExpression. The flag picks that property name
		// for the reference line in the text.
		const bool bComment = FCString::Strcmp(Case.NodeClass, TEXT("MaterialGraphNode_Comment")) == 0;
		const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/UnrealEd.%s Name=\"%s_0\"\n")
												 TEXT("   Begin Object Class=/Script/Engine.%s Name=\"%s\"\n   End Object\n")
												 TEXT("   Begin Object Name=\"%s\"\n%s   End Object\n")
												 TEXT("   %s=\"/Script/Engine.%s'%s'\"\n   NodePosX=-300\nEnd Object\n"),
			Case.NodeClass, Case.NodeClass, Case.ExpressionClass, *Expression, *Expression, *Block, bComment ? TEXT("MaterialExpressionComment") : TEXT("MaterialExpression"),
			Case.ExpressionClass, *Expression);

		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
		// Taking the first element of the set is valid only because exactly one node is known to
		// be there.
		ASSERT_EQ(Pasted.Num(), 1);
		UEdGraphNode* Node = *Pasted.CreateConstIterator();
		// Only outputs are gathered, unlike in DescribePins, since the flags under test change how
		// outputs are named and coloured. With the names switched off, a texture sample's RGB, R
		// and G become Output, Output2 and Output3; with the mask colours switched off, a world
		// position's pins lose their "mask" category.
		if (Case.OutputPins)
		{
			// Outputs named and coloured only as the flags say.
			TArray<FString> Outputs;
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				if (Pin->Direction == EGPD_Output)
				{
					const FName Category = Pin->PinType.PinCategory;
					const FName SubCategory = Pin->PinType.PinSubCategory;
					// Unset names are turned into empty text here as well, so an uncoloured pin
					// reads "out Output" and not "out None Output".
					const FString Type = (Category.IsNone() ? FString() : Category.ToString()) + (SubCategory.IsNone() ? FString() : TEXT("/") + SubCategory.ToString());
					Outputs.Add(FString(TEXT("out ")) + (Type.IsEmpty() ? FString() : Type + TEXT(" ")) + Pin->PinName.ToString());
				}
			}
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Outputs, TEXT(" | ")))), std::string(TCHAR_TO_UTF8(Case.OutputPins)));
		}
		// The material editor's copy writes the expression inside its node.
		Node->PrepareForCopying();
		// The export has to come after PrepareForCopying. Without that step the expression's block
		// could not be expected inside the node's text, and the search below depends on it.
		const FString Exported = NodeTextTest::ExportText({Node});
		// The expression appears twice in the export. Its declaration begins with "Begin Object
		// Class=", so searching for "Begin Object Name=" with the nested indentation skips that
		// one and lands on the block holding the properties.
		const int32 Start = Exported.Find(TEXT("   Begin Object Name="), ESearchCase::CaseSensitive);
		ASSERT_NE(Start, INDEX_NONE) << TCHAR_TO_UTF8(*Exported);
		// The body begins just after the end of the header line, hence the added one.
		const int32 BodyStart = Exported.Find(TEXT("\n"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start) + 1;
		// The search starts at the body, because an equal "End Object" line already closes the
		// declaration further up and would otherwise be found first.
		const int32 End = Exported.Find(TEXT("   End Object\n"), ESearchCase::CaseSensitive, ESearchDir::FromStart, BodyStart);
		ASSERT_NE(End, INDEX_NONE) << TCHAR_TO_UTF8(*Exported);
		// The paste gives the expression an id and its material, which the text had no lines for.
		TArray<FString> Written;
		// Splitting drops the line ends but keeps the leading spaces, so the prefixes tested below
		// include the indentation.
		Exported.Mid(BodyStart, End - BodyStart).ParseIntoArrayLines(Written);
		FString Kept;
		for (const FString& Line : Written)
		{
			// The equals sign is part of both prefixes, and it matters: "Material=" drops only the
			// reference to the material, where "Material" alone would also drop lines such as
			// MaterialExpressionEditorX.
			if (!Line.StartsWith(TEXT("      MaterialExpressionGuid="), ESearchCase::CaseSensitive) && !Line.StartsWith(TEXT("      Material="), ESearchCase::CaseSensitive))
			{
				Kept += Line + TEXT("\n");
			}
		}
		// The comparison is of the whole text, so it covers the order of the lines and their
		// number as well as their values.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Kept)), std::string(TCHAR_TO_UTF8(*Block)));
	}
}

// Checks that a pasted channel name reaches the expression's ChannelNames property, and that the
// outputs keep the name the text gives at the matching index.
TEST_F(MaterialGraphTest, PastedChannelNamesAreReadAndTheirOutputsKeepTheNamesTheTextGives)
{
	// The editor writes the names given to a sample's or parameter's channels, and the outputs they renamed.
	const struct
	{
		// Outputs(1) addresses the second output, so in the first row "Height" takes the place of
		// R between RGB and G. In the second row Outputs(4) is the alpha of the vector parameter,
		// and the outputs before it keep their numbered names.
		const TCHAR* ExpressionClass;
		const TCHAR* Lines;
		const TCHAR* Channel;
		const TCHAR* Outputs;
	} Cases[] = {
		{TEXT("MaterialExpressionTextureSample"),
			TEXT("ChannelNames=(R=NSLOCTEXT(\"[4F1C2A3B44D5E6F7A8B9C0D1E2F30415]\", \"9D8C7B6A5F4E3D2C1B0A99887766F5E4\", \"Height\"))\nOutputs(1)=(OutputName=\"Height\")\n"),
			TEXT("Height"), TEXT("RGB | Height | G | B | A | RGBA")},
		{TEXT("MaterialExpressionVectorParameter"),
			TEXT("ChannelNames=(A=NSLOCTEXT(\"[4F1C2A3B44D5E6F7A8B9C0D1E2F30415]\", \"1A2B3C4D5E6F708192A3B4C5D6E7F809\", \"Mask\"))\nbShowOutputNameOnPin=True\n")
				TEXT("Outputs(4)=(OutputName=\"Mask\")\n"),
			TEXT("Mask"), TEXT("Output | Output2 | Output3 | Output4 | Mask")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.ExpressionClass));
		const UMaterialGraphNode* Node = PasteExpression(Case.ExpressionClass, Case.Lines);
		ASSERT_NE(Node, nullptr);
		// The two classes each have a property of this name, so it is found by reflection and one
		// piece of code serves both rows.
		const FProperty* ChannelNames = Node->MaterialExpression->GetClass()->FindPropertyByName(TEXT("ChannelNames"));
		ASSERT_NE(ChannelNames, nullptr);
		// ContainerPtrToValuePtr does not check the type it is asked for. The reference is valid
		// only as long as the property really is an FParameterChannelNames, so a new row needs a
		// class for which that holds.
		const FParameterChannelNames& Names = *ChannelNames->ContainerPtrToValuePtr<FParameterChannelNames>(Node->MaterialExpression.Get());
		// The texture sample's row names red and the vector parameter's names alpha. A row naming
		// another channel has to extend this choice as well as the table.
		const FText& Named = Node->MaterialExpression->IsA<UMaterialExpressionTextureSample>() ? Names.R : Names.A;
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Named.ToString())), std::string(TCHAR_TO_UTF8(Case.Channel)));
		TArray<FString> Outputs;
		// Only the names are compared here, so the colour categories and the setting pins are left
		// out.
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			if (Pin->Direction == EGPD_Output)
			{
				Outputs.Add(Pin->PinName.ToString());
			}
		}
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Outputs, TEXT(" | ")))), std::string(TCHAR_TO_UTF8(Case.Outputs)));
	}
}

// Sets properties through pasted text and checks the title built from them. It complements the
// table of new expressions, where the same classes show the captions of their defaults.
TEST_F(MaterialGraphTest, PastedExpressionsAreTitledByTheirSettingsAsTheEngineCaptionsThem)
{
	const struct
	{
		// Mask ( R B ) lists only the channels that are switched on. A period of 2.500000 is shown
		// with two decimals as 2.50, while an override without a Period line is titled "Stopped".
		// With bCollapsed=False the second line, "Input Data", is gone and "Time" remains.
		const TCHAR* ExpressionClass;
		const TCHAR* Lines;
		const TCHAR* Title;
	} Cases[] = {
		{TEXT("MaterialExpressionComponentMask"), TEXT("R=True\nB=True\n"), TEXT("Mask ( R B )")},
		{TEXT("MaterialExpressionTime"), TEXT("bOverride_Period=True\nPeriod=2.500000\n"), TEXT("Time (Period of 2.50)\nInput Data")},
		{TEXT("MaterialExpressionTime"), TEXT("bOverride_Period=True\n"), TEXT("Time (Stopped)\nInput Data")},
		{TEXT("MaterialExpressionWorldPosition"), TEXT("WorldPositionShaderOffset=WPT_CameraRelative\n"), TEXT("Camera Relative World Position\nInput Data")},
		{TEXT("MaterialExpressionObjectPositionWS"), TEXT("OriginType=CameraRelative\n"), TEXT("Object Position  (Camera Relative)\nInput Data")},
		{TEXT("MaterialExpressionActorPositionWS"), TEXT("OriginType=CameraRelative\n"), TEXT("Actor Position (Camera Relative)\nInput Data")},
		{TEXT("MaterialExpressionStaticBool"), TEXT("Value=True\n"), TEXT("Static Bool (True)\nInput Data")},
		{TEXT("MaterialExpressionTime"), TEXT("bCollapsed=False\n"), TEXT("Time")},
		{TEXT("MaterialExpressionNoise"), TEXT("NoiseFunction=NOISEFUNCTION_VoronoiALU\n"), TEXT("Noise\nVoronoi")},
		{TEXT("MaterialExpressionTextureProperty"), TEXT("Property=TMTM_TexelSize\n"), TEXT("Texel Size\nTexture Property")},
	};
	for (const auto& Case : Cases)
	{
		// The trace uses the property lines and not the class, because several rows paste the same
		// Time expression with different settings.
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Lines));
		const UMaterialGraphNode* Node = PasteExpression(Case.ExpressionClass, Case.Lines);
		ASSERT_NE(Node, nullptr);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), std::string(TCHAR_TO_UTF8(Case.Title)));
	}
}

// Pastes three linked nodes with a reroute in the middle, checks how the expressions read each
// other, then rebuilds the graph from the material and expects the same shape again. It covers
// both ways a knot can come about, from text and from a saved expression.
TEST_F(MaterialGraphTest, AReroutesNodeIsAKnotWhoseWiresCarryTheLinksThroughIt)
{
	// Vertex colour -> reroute -> one minus, as the editor copies them: the reroute's node is a knot.
	const FString Text = FString(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_1\"\n"))
		+ TEXT("   Begin Object Class=/Script/Engine.MaterialExpressionVertexColor Name=\"MaterialExpressionVertexColor_0\"\n   End Object\n")
		+ TEXT("   Begin Object Name=\"MaterialExpressionVertexColor_0\"\n   End Object\n")
		+ TEXT("   MaterialExpression=\"/Script/Engine.MaterialExpressionVertexColor'MaterialExpressionVertexColor_0'\"\n")
		+ TEXT("   CustomProperties Pin (PinId=C1000000000000000000000000000001,PinName=\"Output\",Direction=\"EGPD_Output\",PinType.PinCategory=\"mask\",")
		+ TEXT("LinkedTo=(MaterialGraphNode_Knot_0 C2000000000000000000000000000001,),)\n")
		+ TEXT("   CustomProperties Pin (PinId=C1000000000000000000000000000002,PinName=\"Output2\",Direction=\"EGPD_Output\",PinType.PinCategory=\"mask\",PinType.PinSubCategory=\"red\",)\n")
		+ TEXT("End Object\n")
		+ TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode_Knot Name=\"MaterialGraphNode_Knot_0\"\n")
		+ TEXT("   Begin Object Class=/Script/Engine.MaterialExpressionReroute Name=\"MaterialExpressionReroute_0\"\n   End Object\n")
		+ TEXT("   Begin Object Name=\"MaterialExpressionReroute_0\"\n")
		+ TEXT("      Input=(Expression=\"/Script/Engine.MaterialExpressionVertexColor'MaterialGraphNode_1.MaterialExpressionVertexColor_0'\",Mask=1,MaskR=1,MaskG=1,MaskB=1)\n")
		+ TEXT("   End Object\n")
		+ TEXT("   MaterialExpression=\"/Script/Engine.MaterialExpressionReroute'MaterialExpressionReroute_0'\"\n")
		+ TEXT("   CustomProperties Pin (PinId=C2000000000000000000000000000001,PinName=\"InputPin\",PinType.PinCategory=\"wildcard\",")
		+ TEXT("LinkedTo=(MaterialGraphNode_1 C1000000000000000000000000000001,),bDefaultValueIsIgnored=True,)\n")
		+ TEXT("   CustomProperties Pin (PinId=C2000000000000000000000000000002,PinName=\"OutputPin\",Direction=\"EGPD_Output\",PinType.PinCategory=\"wildcard\",")
		+ TEXT("LinkedTo=(MaterialGraphNode_3 C3000000000000000000000000000001,),)\n")
		+ TEXT("End Object\n")
		+ TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_3\"\n")
		+ TEXT("   Begin Object Class=/Script/Engine.MaterialExpressionOneMinus Name=\"MaterialExpressionOneMinus_0\"\n   End Object\n")
		+ TEXT("   Begin Object Name=\"MaterialExpressionOneMinus_0\"\n")
		+ TEXT("      Input=(Expression=\"/Script/Engine.MaterialExpressionReroute'MaterialGraphNode_Knot_0.MaterialExpressionReroute_0'\")\n   End Object\n")
		+ TEXT("   MaterialExpression=\"/Script/Engine.MaterialExpressionOneMinus'MaterialExpressionOneMinus_0'\"\n")
		+ TEXT("   CustomProperties Pin (PinId=C3000000000000000000000000000001,PinName=\"Input\",PinType.PinCategory=\"required\",")
		+ TEXT("LinkedTo=(MaterialGraphNode_Knot_0 C2000000000000000000000000000002,),)\n")
		+ TEXT("   CustomProperties Pin (PinId=C3000000000000000000000000000002,PinName=\"Output\",Direction=\"EGPD_Output\",)\n")
		+ TEXT("End Object\n");
	// The text states each wire several times: in LinkedTo at both ends, by node name and pin id,
	// and in the Input line of the reading expression. Ids C1...01 and C2...01 join the colour to
	// the reroute, and C2...02 and C3...01 join the reroute to the one minus. These have to agree
	// for the paste to describe one and the same set of wires.
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 3);
	// A set promises no order, so the nodes are recognised by what they are and not by their
	// position. The vertex colour's node matches neither test and is passed over.
	const UMaterialGraphNode* Knot = nullptr;
	const UMaterialGraphNode* Reader = nullptr;
	for (const UEdGraphNode* Node : Pasted)
	{
		// The checked cast demands that all three nodes, the knot included, are material graph
		// nodes. Anything else stops the program here.
		const UMaterialGraphNode* MaterialNode = CastChecked<UMaterialGraphNode>(Node);
		// Compares the class by name, as no header for the knot class is included. A node that
		// does not match leaves the earlier find in place.
		Knot = MaterialNode->GetClass()->GetName() == TEXT("MaterialGraphNode_Knot") ? MaterialNode : Knot;
		Reader = MaterialNode->MaterialExpression->IsA<UMaterialExpressionOneMinus>() ? MaterialNode : Reader;
	}
	ASSERT_TRUE(Knot && Reader);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Knot->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), "Reroute Node");
	// The expressions read through the reroute as the wires say.
	const FExpressionInput* RerouteInput = Knot->MaterialExpression->GetInput(0);
	ASSERT_NE(RerouteInput, nullptr);
	ASSERT_NE(RerouteInput->Expression, nullptr);
	EXPECT_TRUE(RerouteInput->Expression->IsA<UMaterialExpressionVertexColor>());
	// The wire came from the pin named Output, the first of the vertex colour's, so the index is 0
	// and not that of the red channel.
	EXPECT_EQ(RerouteInput->OutputIndex, 0);
	// The one minus reads the reroute and not the vertex colour behind it: the reroute is a real
	// expression in the chain. The cast is valid because Reader was chosen by that very class.
	EXPECT_EQ(static_cast<const UMaterialExpressionOneMinus*>(Reader->MaterialExpression.Get())->Input.Expression, Knot->MaterialExpression);

	// The material made again: its reroute is a knot again, its wires where they were.
	Graph->RebuildGraph();
	// The lookup goes through the expression, which is what the rebuild works from. Knot is used
	// only to reach it, and the checks below are made on the node found now.
	const UMaterialGraphNode* Rebuilt = NodeOf(Knot->MaterialExpression);
	ASSERT_NE(Rebuilt, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Rebuilt->GetClass()->GetName())), "MaterialGraphNode_Knot");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(Rebuilt))), "in wildcard InputPin | out wildcard OutputPin");
	// Fatal, because the next line reads the first link without a further test.
	ASSERT_EQ(Rebuilt->GetOutputPin(0)->LinkedTo.Num(), 1);
	// Compares the nodes at the far end and not the pins, so it holds whatever the reading pin is
	// called.
	EXPECT_EQ(Rebuilt->GetOutputPin(0)->LinkedTo[0]->GetOwningNode(), NodeOf(Reader->MaterialExpression));
}

// A table of new expressions like the earlier ones, followed by checks of three things a table row
// cannot show: the colours and ids of reroute declarations, the changing outputs of a custom
// expression, and when its code is shown.
TEST_F(MaterialGraphTest, SwitchParameterRerouteAndOutputExpressionsAreMadeWithTheEnginesPinsAndTitles)
{
	// Each class as a new expression: its pins, and its title where the class has a caption of its own (the catalogue's
	// classes are titled by their names). A new parameter is named "Param".
	const struct
	{
		// Here the class name is given in full, unlike the earlier table that leaves out the
		// prefix. Title may be null, and the title is then not checked. The rows for the material
		// output expressions list inputs only, because their nodes have no output pin.
		const TCHAR* ExpressionClass;
		const TCHAR* Pins;
		const TCHAR* Title = nullptr;
	} Cases[] = {
		{TEXT("MaterialExpressionStaticSwitch"), TEXT("in required True | in required False | in optional/bool Value | out Output"), TEXT("Switch")},
		{TEXT("MaterialExpressionStaticBool"), TEXT("in optional/bool Value (not connectable) | out Output")},
		{TEXT("MaterialExpressionStaticComponentMaskParameter"),
			TEXT("in required Input | in optional/bool Default R (advanced, not connectable) | in optional/bool Default G (advanced, not connectable) | ")
				TEXT("in optional/bool Default B (advanced, not connectable) | in optional/bool Default A (advanced, not connectable) | out Output")},
		{TEXT("MaterialExpressionChannelMaskParameter"), TEXT("in required Input | in optional/rgba Default Value (not connectable) | out Output")},
		{TEXT("MaterialExpressionCollectionParameter"), TEXT("out Output"), TEXT("Unspecified\nCollection Param")},
		{TEXT("MaterialExpressionNamedRerouteDeclaration"), TEXT("in required Input | out Output"), TEXT("Name")},
		{TEXT("MaterialExpressionNamedRerouteUsage"), TEXT("out Output"), TEXT("Invalid named reroute")},
		{TEXT("MaterialExpressionTextureObjectParameter"),
			TEXT("in optional/byte<ETextureMipValueMode> MipValueMode (advanced, not connectable) | in optional/byte<ESamplerSourceMode> Sampler Source (advanced, not connectable) | ")
				TEXT("in optional/byte<EMaterialSamplerType> Sampler Type (advanced, not connectable) | out Output"),
			TEXT("'Param'\nParam Tex Object")},
		{TEXT("MaterialExpressionTextureProperty"), TEXT("in optional Tex | in optional/byte<EMaterialExposedTextureProperty> Texture Property (advanced, not connectable) | out Output")},
		{TEXT("MaterialExpressionQualitySwitch"), TEXT("in required Default | in optional Low | in optional High | in optional Medium | in optional Epic | out Output"),
			TEXT("Quality Switch")},
		{TEXT("MaterialExpressionFeatureLevelSwitch"),
			TEXT("in required Default | in optional ES2 | in optional ES3_1 | in optional SM4_REMOVED | in optional SM5 | in optional SM6 | out Output"),
			TEXT("Feature Level Switch")},
		{TEXT("MaterialExpressionShadingPathSwitch"), TEXT("in required Default | in optional Deferred | in optional Forward | in optional Mobile | out Output"),
			TEXT("Shading Path Switch")},
		{TEXT("MaterialExpressionShaderStageSwitch"), TEXT("in required PixelShader | in required VertexShader | out Output")},
		{TEXT("MaterialExpressionSwitch"), TEXT("in optional/red SwitchValue | in optional/red Default | in required Input | out Output"), TEXT("Switch")},
		{TEXT("MaterialExpressionMakeMaterialAttributes"),
			TEXT("in required BaseColor | in required Metallic | in required Specular | in required Roughness | in required Anisotropy | in required EmissiveColor | ")
				TEXT("in required Opacity | in required OpacityMask | in required Normal | in required Tangent | in required WorldPositionOffset | ")
					TEXT("in required SubsurfaceColor | in required ClearCoat | in required ClearCoatRoughness | in required AmbientOcclusion | in required Refraction | ")
						TEXT("in required CustomizedUVs_0 | in required CustomizedUVs_1 | in required CustomizedUVs_2 | in required CustomizedUVs_3 | ")
							TEXT("in required CustomizedUVs_4 | in required CustomizedUVs_5 | in required CustomizedUVs_6 | in required CustomizedUVs_7 | ")
								TEXT("in required PixelDepthOffset | in required ShadingModel | in required Displacement | out Output"),
			TEXT("MakeMaterialAttributes")},
		{TEXT("MaterialExpressionBreakMaterialAttributes"),
			TEXT("in required Attr | out BaseColor | out Metallic | out Specular | out Roughness | out Anisotropy | out EmissiveColor | out Opacity | ")
				TEXT("out OpacityMask | out Normal | out Tangent | out WorldPositionOffset | out SubsurfaceColor | out ClearCoat | out ClearCoatRoughness | ")
					TEXT("out AmbientOcclusion | out Refraction | out CustomizedUV0 | out CustomizedUV1 | out CustomizedUV2 | out CustomizedUV3 | ")
						TEXT("out CustomizedUV4 | out CustomizedUV5 | out CustomizedUV6 | out CustomizedUV7 | out PixelDepthOffset | out ShadingModel | ")
							TEXT("out Displacement"),
			TEXT("BreakMaterialAttributes")},
		{TEXT("MaterialExpressionBlendMaterialAttributes"), TEXT("in required A | in required B | in required Alpha | out Output"), TEXT("BlendMaterialAttributes")},
		{TEXT("MaterialExpressionGetMaterialAttributes"), TEXT("in required Input | out MaterialAttributes"), TEXT("GetMaterialAttributes")},
		{TEXT("MaterialExpressionSetMaterialAttributes"), TEXT("in required MaterialAttributes | out Output"), TEXT("SetMaterialAttributes")},
		{TEXT("MaterialExpressionCustom"), TEXT("in required Input | out Output"), TEXT("Custom")},
		{TEXT("MaterialExpressionVertexInterpolator"), TEXT("in required VS | out PS"), TEXT("VertexInterpolator")},
		{TEXT("MaterialExpressionSingleLayerWaterMaterialOutput"),
			TEXT("in required ScatteringCoefficients | in required AbsorptionCoefficients | in required PhaseG | in required ColorScaleBehindWater")},
		{TEXT("MaterialExpressionThinTranslucentMaterialOutput"), TEXT("in required TransmittanceColor | in required SurfaceCoverage")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.ExpressionClass));
		// FindObject only finds classes that are already loaded. It returns null for any other
		// name, which the assertion below reports.
		UClass* Class = FindObject<UClass>(nullptr, *(FString(TEXT("/Script/Engine.")) + Case.ExpressionClass));
		ASSERT_NE(Class, nullptr);
		// Made as the material tools make expressions.
		UMaterialExpression* Expression = UMaterialEditingLibrary::CreateMaterialExpression(Material, Class, -300, 0);
		ASSERT_NE(Expression, nullptr);
		Graph->RebuildGraph();
		// The node is checked for null before DescribePins, which would read its pins without
		// asking.
		const UMaterialGraphNode* Node = NodeOf(Expression);
		ASSERT_NE(Node, nullptr);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(Node))), std::string(TCHAR_TO_UTF8(Case.Pins)));
		if (Case.Title)
		{
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString())),
				std::string(TCHAR_TO_UTF8(Case.Title)));
		}
	}

	// Each new declaration is told apart by a colour of its own, as bright and saturated as the engine picks them.
	const UMaterialExpressionNamedRerouteDeclaration* First = NewObject<UMaterialExpressionNamedRerouteDeclaration>(Material);
	// Neither declaration is put into the material's expression list or on the graph, so what is
	// compared below is what construction alone gives them.
	const UMaterialExpressionNamedRerouteDeclaration* Second = NewObject<UMaterialExpressionNamedRerouteDeclaration>(Material);
	EXPECT_NE(First->NodeColor, Second->NodeColor);
	for (const FLinearColor& Color : {First->NodeColor, Second->NodeColor})
	{
		// A largest component of 1 means full brightness and a smallest of 0 full saturation, so
		// only the hue is free to differ. A colour like (1, 0.4, 0) passes, while (0.9, 0.4, 0) or
		// (1, 0.4, 0.1) does not.
		EXPECT_FLOAT_EQ(FMath::Max(Color.R, FMath::Max(Color.G, Color.B)), 1.0f);
		EXPECT_FLOAT_EQ(FMath::Min(Color.R, FMath::Min(Color.G, Color.B)), 0.0f);
		EXPECT_FLOAT_EQ(Color.A, 1.0f);
	}
	// The id, and not the colour or the name, is what identifies the variable, so it has to be set
	// as well as different.
	EXPECT_TRUE(First->VariableGuid.IsValid() && First->VariableGuid != Second->VariableGuid) << "each names a variable of its own";

	// A custom expression's outputs follow its additional outputs: the return value labelled once there are any, an
	// output not named yet left out.
	UMaterialExpressionCustom* Custom = NewObject<UMaterialExpressionCustom>(Material);
	Material->Expressions.Add(Custom);
	Custom->AdditionalOutputs.AddDefaulted_GetRef().OutputName = TEXT("Extra");
	// A second entry is left unnamed on purpose. It must not produce a pin, so two additional
	// outputs give only one pin next to "return".
	Custom->AdditionalOutputs.AddDefaulted();
	// Two steps in this order: RebuildOutputs brings the expression's outputs in line with
	// AdditionalOutputs, and RebuildGraph then makes pins from those outputs. Without the first,
	// the graph would still show the earlier single output.
	Custom->RebuildOutputs();
	Graph->RebuildGraph();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(NodeOf(Custom)))), "in required Input | out return | out Extra");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeOf(Custom)->GetClass()->GetName())), "MaterialGraphNode_Custom") << "a custom expression has a node of its own class";
	EXPECT_FALSE(Custom->ShowCode) << "a node made for a saved expression keeps its code folded as it was";
	UMaterialExpressionCustom* Placed = NewObject<UMaterialExpressionCustom>(Material);
	// The second argument tells the graph that the user is placing the node, and that is the
	// difference from the expression above, whose node came from a rebuild. AddExpression makes
	// the node itself, so no rebuild is needed before the check.
	Graph->AddExpression(Placed, true);
	EXPECT_TRUE(Placed->ShowCode) << "one the user places shows its code";
	// Emptying the list has to undo the labelling too. With only the return value left, its pin
	// goes back to the plain name Output.
	Custom->AdditionalOutputs.Reset();
	Custom->RebuildOutputs();
	Graph->RebuildGraph();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(NodeOf(Custom)))), "in required Input | out Output");
}

namespace
{
	// Ids of material attributes, as the engine defines them.
	const FGuid BaseColorId(0x69B8D336, 0x16ED4D49, 0x9AA49729, 0x2F050F7A);
	// These values must equal the engine's own ids. With an unknown id the attribute's pin is
	// named "Missing" and compiling reports an error, as the tests below show with the made-up id
	// (1, 2, 3, 4).
	const FGuid RoughnessId(0xD1DD967C, 0x4CAD47D3, 0x9E6346FB, 0x08ECF210);
}

// Sets one attribute at a time on a single expression and checks its pin name under different
// domains and shading models. The label belongs to the combination and not to the attribute alone.
TEST_F(MaterialGraphTest, SetMaterialAttributesNamesEachAttributesInputAsTheMaterialShowsIt)
{
	const struct
	{
		// The same id occurs in several rows with different names. BaseColorId reads "Base Color"
		// on a surface and "Albedo" in a volume, and the id that is "Extinction" in a volume is
		// "Fuzz Color" with the cloth model. The last id belongs to no attribute and is expected
		// as "Missing".
		EMaterialDomain Domain;
		EMaterialShadingModel ShadingModel;
		FGuid Attribute;
		const char* Expected;
	} Cases[] = {
		{MD_Surface, MSM_DefaultLit, BaseColorId, "Base Color"},
		{MD_Volume, MSM_DefaultLit, BaseColorId, "Albedo"},
		{MD_Volume, MSM_DefaultLit, FGuid(0x5B8FC679, 0x51CE4082, 0x9D777BEE, 0xF4F72C44), "Extinction"},
		{MD_Surface, MSM_Cloth, FGuid(0x5B8FC679, 0x51CE4082, 0x9D777BEE, 0xF4F72C44), "Fuzz Color"},
		{MD_UI, MSM_Unlit, FGuid(0xB769B54D, 0xD08D4440, 0xABC21BA6, 0xCD27D0E2), "Final Color"},
		{MD_UI, MSM_Unlit, FGuid(0xF905F895, 0xD5814314, 0x916D2434, 0x8C40CE9E), "Screen Position"},
		{MD_Surface, MSM_Hair, FGuid(0x57C3A161, 0x7F064296, 0xB00B24A5, 0xA496F34C), "Scatter"},
		{MD_Surface, MSM_Eye, FGuid(0x57C3A161, 0x7F064296, 0xB00B24A5, 0xA496F34C), "Curvature"},
		{MD_Surface, MSM_Hair, FGuid(0x0FA2821A, 0x200F4A4A, 0xB719B789, 0xC1259C64), "Tangent"},
		{MD_Surface, MSM_ClearCoat, FGuid(0x9E502E69, 0x3C8F48FA, 0x94645CFD, 0x28E5428D), "Clear Coat"},
		{MD_Surface, MSM_ClearCoat, FGuid(0xBE4F2FFD, 0x12FC4296, 0xB0124EEA, 0x12C28D92), "Clear Coat Roughness"},
		{MD_Surface, MSM_DefaultLit, FGuid(0x9E502E69, 0x3C8F48FA, 0x94645CFD, 0x28E5428D), "Custom Data 0"},
		{MD_Surface, MSM_DefaultLit, FGuid(0x777819DC, 0x31AE4676, 0xB864EF77, 0xB807E873), "Customized UV 3"},
		{MD_Surface, MSM_DefaultLit, FGuid(0xF2D8C70E, 0x42ECA0D1, 0x4652D0AD, 0xB785A065), "TransmittanceColor"},
		{MD_Surface, MSM_DefaultLit, FGuid(1, 2, 3, 4), "Missing"},
	};
	UMaterialExpressionSetMaterialAttributes* Set = Cast<UMaterialExpressionSetMaterialAttributes>(
		UMaterialEditingLibrary::CreateMaterialExpression(Material, UMaterialExpressionSetMaterialAttributes::StaticClass(), -300, 0));
	ASSERT_NE(Set, nullptr);
	// A new expression already has the input for the whole set of attributes. One more is added
	// for the single attribute under test, so the inputs stay one ahead of AttributeSetTypes.
	Set->Inputs.AddDefaulted();
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Expected);
		// The domain and the shading model are set before the rebuild, because the pin is named
		// from the state the material has at that moment.
		Material->MaterialDomain = Case.Domain;
		Material->SetShadingModel(Case.ShadingModel);
		// Replaces the list instead of adding to it, so there is one attribute in every row and
		// the extra input added above keeps matching it.
		Set->AttributeSetTypes = {Case.Attribute};
		Graph->RebuildGraph();
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribePins(NodeOf(Set)))), std::string("in required MaterialAttributes | in required ") + Case.Expected + " | out Output");
	}
}

// Compiles the material for real, first with an open attributes input that must fall back to
// defaults, then with three mistakes that have to give the engine's messages. The type error is
// the proof that the base colour default has three channels.
TEST_F(MaterialGraphTest, GetMaterialAttributesWithItsInputOpenCompilesToTheDefaultsTypedAsItsAttributes)
{
	// Recompiles on every call, so the errors belong to the material as it is wired now. The
	// result is empty when the compile succeeds, and several errors would be joined by newlines.
	const auto CompileErrors = [this]
	{
		Material->ForceRecompileForRendering();
#if ENGINE_MAJOR_VERSION > 5 || ENGINE_MINOR_VERSION >= 7
		// From engine 5.7 on the resource is asked for by shader platform, and before that by
		// feature level. Only the first argument differs.
		const FMaterialResource* Resource = Material->GetMaterialResource(GMaxRHIShaderPlatform, EMaterialQualityLevel::Num);
#else
		const FMaterialResource* Resource = Material->GetMaterialResource(GMaxRHIFeatureLevel, EMaterialQualityLevel::Num);
#endif
		// A missing resource gives the text "no resource" and not an empty string, since empty
		// means success to the checks below.
		return std::string(TCHAR_TO_UTF8(*(Resource ? FString::Join(Resource->GetCompileErrors(), TEXT("\n")) : FString(TEXT("no resource")))));
	};
	// Reads the roughness and the base colour of a value it is given none of, feeding the material's own.
	UMaterialExpressionGetMaterialAttributes* Get = Cast<UMaterialExpressionGetMaterialAttributes>(
		UMaterialEditingLibrary::CreateMaterialExpression(Material, UMaterialExpressionGetMaterialAttributes::StaticClass(), -300, 0));
	ASSERT_NE(Get, nullptr);
	// Entry n of this list belongs to output n + 1, because output 0 is the whole set of
	// attributes that a new expression already has. Roughness is therefore read through output 1
	// and Base Color through output 2, and the two Outputs added next have to follow the same
	// order.
	Get->AttributeGetTypes = {RoughnessId, BaseColorId};
	Get->Outputs.Add(FExpressionOutput(TEXT("Roughness")));
	Get->Outputs.Add(FExpressionOutput(TEXT("Base Color")));
	Material->Roughness.Connect(1, Get);
	Material->BaseColor.Connect(2, Get);
	// The Input of Get is left open throughout, so an empty result shows that the defaults compile
	// and fit the material inputs they feed.
	EXPECT_EQ(CompileErrors(), "");

	// The base colour is three channels: multiplied by two, an error.
	UMaterialExpressionTextureCoordinate* Coordinates = NewObject<UMaterialExpressionTextureCoordinate>(Material);
	Material->Expressions.Add(Coordinates);
	// Output 2 is the base colour with three channels, and the texture coordinate wired to B has
	// two, which the multiplication cannot combine.
	Multiply->A.Connect(2, Get);
	Multiply->B.Connect(0, Coordinates);
	// Without this the mistake would go unseen: the base colour still reads Get directly, and
	// Multiply would not be part of what the material compiles.
	Material->BaseColor.Connect(0, Multiply);
	EXPECT_EQ(CompileErrors(), "(Node Multiply) Arithmetic between types float3 and float2 are undefined");

	// An attribute read twice, or one of no id the engine knows, is the engine's error.
	Get->AttributeGetTypes = {RoughnessId, RoughnessId};
	// The mismatched Multiply is still wired in, yet only this message is expected. The error in
	// Get is the one reported, in place of the arithmetic error that depended on its result.
	EXPECT_EQ(CompileErrors(), "(Node GetMaterialAttributes) Duplicate attribute types.");
	Get->AttributeGetTypes = {RoughnessId, FGuid(1, 2, 3, 4)};
	// The id is different from the roughness id, so this row gets past the duplicate check and
	// reaches the one for an attribute that does not exist.
	EXPECT_EQ(CompileErrors(), "(Node GetMaterialAttributes) Property type doesn't exist, needs re-mapping?");
}
