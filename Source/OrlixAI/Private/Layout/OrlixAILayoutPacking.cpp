// The laid-out components of one formatting packed in rows, so that the graph fills a landscape view rather than
// a column many times taller than wide.

#include "Layout/OrlixAILayoutInternal.h"

namespace
{
	/** The view the rows aim for: an editor's graph tab, wider than tall. */
	constexpr int64 ViewWidthShare = 16;
	constexpr int64 ViewHeightShare = 9;

	/** The smallest multiple of the grid that is not below Value, whatever its sign. */
	int64 CeilToGrid(int64 Value)
	{
		const int64 Rest = Value % OrlixAILayoutInternal::GridSize;
		return Rest > 0 ? Value + OrlixAILayoutInternal::GridSize - Rest : Value - Rest;
	}

	/**
	 * A box measured from the grid point its place starts at: the grid move that brings its left and top edges to
	 * less than a step past that point, and how far it then reaches right and down of it.
	 */
	struct FPackBox
	{
		int64 ToGridX = 0;
		int64 ToGridY = 0;
		int64 Width = 0;
		int64 Height = 0;
	};

	struct FPackExtent
	{
		int64 Width = 0;
		int64 Height = 0;
	};

	/**
	 * Fills rows left to right, a box starting a new row when it would reach past Limit (a row always takes its first
	 * box); with OutMoves, the move of each box. Returns the bounds of the rows from (0, 0).
	 */
	FPackExtent FillRows(TConstArrayView<FPackBox> Boxes, int64 Limit, TArray<OrlixAILayoutInternal::FLayoutPoint>* OutMoves)
	{
		FPackExtent Extent;
		int64 X = 0;
		int64 RowTop = 0;
		for (int32 Index = 0; Index < Boxes.Num(); ++Index)
		{
			const FPackBox& Box = Boxes[Index];
			if (X > 0 && X + Box.Width > Limit)
			{
				X = 0;
				RowTop = CeilToGrid(Extent.Height + OrlixAILayoutInternal::BlockGap);
			}
			if (OutMoves)
			{
				(*OutMoves)[Index] = {X + Box.ToGridX, RowTop + Box.ToGridY};
			}
			Extent.Width = FMath::Max(Extent.Width, X + Box.Width);
			Extent.Height = FMath::Max(Extent.Height, RowTop + Box.Height);
			X = CeilToGrid(X + Box.Width + OrlixAILayoutInternal::BlockGap);
		}
		return Extent;
	}

	/** How many times wider or narrower than the view the extent is: 1 for the view's own proportions. */
	double FactorFromView(const FPackExtent& Extent)
	{
		const double Wide = double(Extent.Width) * ViewHeightShare;
		const double Tall = double(Extent.Height) * ViewWidthShare;
		return Wide >= Tall ? Wide / FMath::Max(Tall, 1.0) : Tall / FMath::Max(Wide, 1.0);
	}
}

namespace OrlixAILayoutInternal
{
	TArray<FLayoutPoint> PackInRows(TConstArrayView<FBlockBounds> Boxes)
	{
		TArray<FPackBox> Measured;
		Measured.Reserve(Boxes.Num());
		int64 Widest = 0;
		for (const FBlockBounds& Bounds : Boxes)
		{
			FPackBox& Box = Measured.AddDefaulted_GetRef();
			Box.ToGridX = CeilToGrid(-Bounds.MinX);
			Box.ToGridY = CeilToGrid(-Bounds.MinY);
			Box.Width = Bounds.MaxX + Box.ToGridX;
			Box.Height = Bounds.MaxY + Box.ToGridY;
			Widest = FMath::Max(Widest, Box.Width);
		}
		// The rows grow shorter as the limit on their width rises, from one box a row (a column) to a single row. A
		// binary search finds where they turn from taller than the view to wider, a few dozen fills of the rows at
		// most; the limit whose rows came nearest the view on the way wins, the narrower on a tie.
		int64 Low = Widest;
		int64 High = FMath::Max(Widest, FillRows(Measured, MAX_int64, nullptr).Width);
		int64 BestLimit = High;
		double BestFactor = FactorFromView(FillRows(Measured, High, nullptr));
		auto Consider = [&BestLimit, &BestFactor](int64 Limit, const FPackExtent& Extent)
		{
			const double Factor = FactorFromView(Extent);
			if (Factor < BestFactor || (Factor == BestFactor && Limit < BestLimit))
			{
				BestLimit = Limit;
				BestFactor = Factor;
			}
		};
		while (Low < High)
		{
			const int64 Middle = Low + (High - Low) / 2;
			const FPackExtent Extent = FillRows(Measured, Middle, nullptr);
			Consider(Middle, Extent);
			if (Extent.Width * ViewHeightShare < Extent.Height * ViewWidthShare)
			{
				Low = Middle + 1;
			}
			else
			{
				High = Middle;
			}
		}
		Consider(Low, FillRows(Measured, Low, nullptr));
		TArray<FLayoutPoint> Moves;
		Moves.SetNum(Measured.Num());
		FillRows(Measured, BestLimit, &Moves);
		return Moves;
	}
}
