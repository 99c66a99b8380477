/*
 * Checks that materials survive a save and reload, in two tests that build their assets in a
 * temporary project. The first wires a small expression graph, reloads it, follows the links from
 * the material's inputs back to the nodes, and then does the same for an instance that overrides a
 * parameter. The second works on two flags that share storage, going through both reflection and
 * the C++ members, and ends by saving and reloading them.
 */
#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionConstant3Vector.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Materials/MaterialExpressionTextureCoordinate.h"
#include "Materials/MaterialInstanceConstant.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

class MaterialTest : public testing::Test
{
protected:
	void SetUp() override { LoadEditorModules(); }
	FScopedTestProject Project;
};

TEST_F(MaterialTest, MaterialGraphsAndInstancesLoadBack)
{
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/M_Rock")), TEXT("M_Rock"), RF_Public | RF_Standalone | RF_Transactional);
	UMaterialExpressionConstant3Vector* Color = NewObject<UMaterialExpressionConstant3Vector>(Material, NAME_None, RF_Transactional);
	Color->Constant = FLinearColor(0.5f, 0.25f, 0.1f);
	UMaterialExpressionScalarParameter* Brightness = NewObject<UMaterialExpressionScalarParameter>(Material, NAME_None, RF_Transactional);
	Brightness->ParameterName = TEXT("Brightness");
	// The instance further down overrides this with 3.0, a different number, so the override
	// cannot be mistaken for the parent's default.
	Brightness->DefaultValue = 1.5f;
	UMaterialExpressionMultiply* Multiply = NewObject<UMaterialExpressionMultiply>(Material, NAME_None, RF_Transactional);
	// The first argument is the output index on the source node; 0 is its first output.
	Multiply->A.Connect(0, Color);
	Multiply->B.Connect(0, Brightness);
	// Connecting nodes does not list them. The material's own list is filled by hand here, and
	// Sine is added later to make the four expressions counted after the reload.
	Material->Expressions = {Color, Brightness, Multiply};
	Material->GetExpressionInputForProperty(MP_BaseColor)->Connect(0, Multiply);
	Material->TwoSided = true;

	// An expression class the catalogue defines: its inputs are its expression-input properties.
	UClass* SineClass = FindObject<UClass>(nullptr, TEXT("/Script/Engine.MaterialExpressionSine"));
	ASSERT_NE(SineClass, nullptr);
	EXPECT_TRUE(SineClass->IsChildOf(UMaterialExpression::StaticClass()));
	// There is no C++ header for this class here, so the node is made from the UClass found by
	// path and handled through the base type.
	UMaterialExpression* Sine = NewObject<UMaterialExpression>(Material, SineClass, NAME_None, RF_Transactional);
	ASSERT_EQ(Sine->CountInputs(), 1);
	EXPECT_EQ(Sine->GetInputName(0), FName(TEXT("Input")));
	// Brightness now feeds both Multiply and Sine, which lets the reloaded graph show whether a
	// shared node stays a single object.
	Sine->GetInput(0)->Connect(0, Brightness);
	Material->Expressions.Add(Sine);
	Material->GetExpressionInputForProperty(MP_Roughness)->Connect(0, Sine);

	// From here the graph is read through the reloaded material, not through the node pointers
	// made above.
	UMaterial* Loaded = SaveAndReload(Material);
	ASSERT_NE(Loaded, nullptr);
	ASSERT_EQ(Loaded->GetExpressions().Num(), 4);
	EXPECT_TRUE(Loaded->IsTwoSided());
	UMaterialExpressionMultiply* LoadedMultiply = Cast<UMaterialExpressionMultiply>(Loaded->BaseColor.Expression);
	ASSERT_NE(LoadedMultiply, nullptr);
	// The reloaded node must belong to the reloaded material, not to the one it was saved from.
	EXPECT_EQ(LoadedMultiply->GetOuter(), Loaded);
	ASSERT_NE(Cast<UMaterialExpressionConstant3Vector>(LoadedMultiply->A.Expression), nullptr);
	EXPECT_EQ(Cast<UMaterialExpressionConstant3Vector>(LoadedMultiply->A.Expression)->Constant, FLinearColor(0.5f, 0.25f, 0.1f));
	UMaterialExpression* LoadedSine = Loaded->Roughness.Expression;
	ASSERT_NE(LoadedSine, nullptr);
	EXPECT_EQ(LoadedSine->GetClass(), SineClass);
	ASSERT_EQ(LoadedSine->CountInputs(), 1);
	// Both links must lead to the same Brightness object; a node duplicated for each link would
	// fail here.
	EXPECT_EQ(LoadedSine->GetInput(0)->Expression, LoadedMultiply->B.Expression);

	UMaterialInstanceConstant* Instance = NewObject<UMaterialInstanceConstant>(CreatePackage(TEXT("/Game/MI_Rock")), TEXT("MI_Rock"), RF_Public | RF_Standalone);
	Instance->Parent = Loaded;
	FScalarParameterValue Value;
	// An override is tied to the parent's parameter by name, so this has to match Brightness's
	// ParameterName.
	Value.ParameterInfo = FMaterialParameterInfo(TEXT("Brightness"));
	Value.ParameterValue = 3.0f;
	Instance->ScalarParameterValues.Add(Value);
	UMaterialInstanceConstant* LoadedInstance = SaveAndReload(Instance);
	ASSERT_NE(LoadedInstance, nullptr);
	// The parent is a reference into another package and must resolve to the material already
	// loaded, not to a second copy. Because that parent is itself a material, the base material is
	// the same object.
	EXPECT_EQ(LoadedInstance->GetParent(), Loaded);
	EXPECT_EQ(LoadedInstance->GetBaseMaterial(), Loaded);
	ASSERT_EQ(LoadedInstance->ScalarParameterValues.Num(), 1);
	EXPECT_FLOAT_EQ(LoadedInstance->ScalarParameterValues[0].ParameterValue, 3.0f);
}

TEST_F(MaterialTest, BitFieldMembersReadWriteCopyAndSaveOnlyTheirOwnBit)
{
	UMaterial* Material = NewObject<UMaterial>(CreatePackage(TEXT("/Game/M_Bits")), TEXT("M_Bits"), RF_Public | RF_Standalone | RF_Transactional);
	UMaterialExpressionTextureCoordinate* Coords = NewObject<UMaterialExpressionTextureCoordinate>(Material, TEXT("Coords"), RF_Transactional);
	Material->Expressions = {Coords};
	const FBoolProperty* MirrorU = CastField<FBoolProperty>(UMaterialExpressionTextureCoordinate::StaticClass()->FindPropertyByName(TEXT("UnMirrorU")));
	const FBoolProperty* MirrorV = CastField<FBoolProperty>(UMaterialExpressionTextureCoordinate::StaticClass()->FindPropertyByName(TEXT("UnMirrorV")));
	ASSERT_NE(MirrorU, nullptr);
	ASSERT_NE(MirrorV, nullptr);
	// A non-native bool is a bit inside a larger storage unit, so reads and writes have to go
	// through a mask.
	EXPECT_FALSE(MirrorU->IsNativeBool());
	EXPECT_EQ(MirrorU->GetOffset_ForInternal(), MirrorV->GetOffset_ForInternal()) << "both bits share their storage";

	// Written through reflection and read through the C++ members, then the other way round below,
	// so both have to agree on which bit is which.
	MirrorV->SetPropertyValue_InContainer(Coords, true);
	EXPECT_TRUE(Coords->UnMirrorV);
	EXPECT_FALSE(Coords->UnMirrorU);
	Coords->UnMirrorU = true;
	Coords->UnMirrorV = false;
	EXPECT_TRUE(MirrorU->GetPropertyValue_InContainer(Coords));
	EXPECT_FALSE(MirrorV->GetPropertyValue_InContainer(Coords));

	// Starts with V set and U clear, the opposite of Coords at this point. It is not added to
	// Expressions, so Coords stays the only listed node.
	UMaterialExpressionTextureCoordinate* Other = NewObject<UMaterialExpressionTextureCoordinate>(Material, TEXT("Other"), RF_Transactional);
	Other->UnMirrorV = true;
	// The destination comes first. Coords holds U=1, V=0 and Other holds U=0, V=1, so copying one
	// bit leaves Other with both set, while copying the whole storage would clear V.
	MirrorU->CopyCompleteValue_InContainer(Other, Coords);
	EXPECT_TRUE(Other->UnMirrorU);
	EXPECT_TRUE(Other->UnMirrorV) << "a copy leaves the neighbouring bit alone";

	UMaterial* Loaded = SaveAndReload(Material);
	ASSERT_NE(Loaded, nullptr);
	// Looks at the saved text as well as the reloaded object, so the flag is known to be written
	// under its own name.
	EXPECT_NE(ReadSavedPackageText(TEXT("/Game/M_Bits")).Find(TEXT("UnMirrorU=True")), INDEX_NONE);
	const UMaterialExpressionTextureCoordinate* LoadedCoords = Cast<UMaterialExpressionTextureCoordinate>(Loaded->GetExpressions()[0]);
	ASSERT_NE(LoadedCoords, nullptr);
	// These are the values Coords held when it was saved: U set and V cleared through the members.
	EXPECT_TRUE(LoadedCoords->UnMirrorU);
	EXPECT_FALSE(LoadedCoords->UnMirrorV);
}
