// The BVBS export as a model-server plug-in, listed as "cad_bvbs".

#include <qvx/app/service.h>

#include "bvbs_service.h"

QVX_MODEL_SERVER_PLUGIN(qvx::app::make_service_plugin<quorvex::model::cad::Bvbs_Service_Impl>, cad_bvbs)
