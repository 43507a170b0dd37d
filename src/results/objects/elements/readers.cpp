// The element families of the handle. A family joins by adding its reader here, in revalidation order.

#include "elements/readers.h"

#include <qvx/dbo/elem_axis.h>
#include <qvx/dbo/elem_bars.h>
#include <qvx/dbo/elem_beam.h>
#include <qvx/dbo/elem_boun.h>
#include <qvx/dbo/elem_bsct.h>
#include <qvx/dbo/elem_bric.h>
#include <qvx/dbo/elem_cases.h>
#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/elem_kine.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_mat.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/dbo/elem_quad.h>
#include <qvx/dbo/elem_rset.h>
#include <qvx/dbo/elem_sln.h>
#include <qvx/dbo/elem_slvl.h>
#include <qvx/dbo/elem_spri.h>
#include <qvx/dbo/elem_structural.h>

namespace qvx::dbo {

// Builds one reader object per element family and returns them as a list in which position carries
// meaning: the handle revalidates the readers in exactly this sequence. Every reader is
// constructed with the same database pointer, and the returned vector is the sole owner of the
// readers. Nothing is sorted or checked for duplicates, so a reader moved to another place changes
// the revalidation order and one pushed twice stands in the list twice.
std::vector<std::unique_ptr<QVX_DBO_Elem>> make_readers(QVX_DBO_Qdb* db) {
    std::vector<std::unique_ptr<QVX_DBO_Elem>> readers;
    // Each push converts a unique pointer to the concrete reader into one to the base type, so a
    // class listed here must derive publicly from it. An initializer list could not replace the
    // pushes, because its elements are copied and unique pointers cannot be. If a constructor
    // throws halfway, the vector destroys the readers already made.
    readers.push_back(std::make_unique<QVX_DBO_ElemMain>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemMat>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemCros>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemGrup>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemSgrp>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemSlvl>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemRset>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemSpt>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemSln>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemSar>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemSvo>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemAxis>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemNode>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemQnod>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemBnod>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemKine>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemSpri>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemBeam>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemBeamX>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemBsct>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemBsctX>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemCabl>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemTrus>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemQuad>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemBric>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemSlnBeamX>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemAxisSln>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemAxisBeamX>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemAxisPlacement>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemLc>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemDc>(db));
    readers.push_back(std::make_unique<QVX_DBO_ElemBoun>(db));
    // The local vector is moved or built in place on return, so the reader addresses stay as they
    // were.
    return readers;
}

}  // namespace qvx::dbo
