// The CAD project store as a model-server plug-in, listed as "cad_project_manager".

#include <qvx/app/service.h>

#include "project_manager_service.h"

QVX_MODEL_SERVER_PLUGIN(qvx::app::make_service_plugin<quorvex::model::cad::ProjectManager_Service_Impl>,
                        cad_project_manager)
