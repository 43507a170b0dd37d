// The schedule service as a model-server plug-in, listed as "cad_schedule".

#include <qvx/app/service.h>

#include "schedule_service.h"

QVX_MODEL_SERVER_PLUGIN(qvx::app::make_service_plugin<quorvex::model::cad::Schedule_Service_Impl>, cad_schedule)
